// The in-place editor of owner-drawn list items: a drop-down list whose entries the item draws, and
// which reports the end of the edit to the grid.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/dialogs.h"
#include "controls/image_list.h"

namespace kavolt::controls {

class CEditableProperty;

class PROPCTRLS_API COwnerCombo {
 public:
  static constexpr int kTab = 9;
  static constexpr int kEnter = 13;

  explicit COwnerCombo(CEditableProperty* item) : item_(item) {}
  COwnerCombo(const COwnerCombo&) = delete;
  COwnerCombo& operator=(const COwnerCombo&) = delete;
  virtual ~COwnerCombo();

  // False when the grid cannot make the window.
  bool Create(ParentWindow& parent, const Rect& cell, std::uint32_t id);
  ComboWindow* Window() const { return window_.get(); }
  CEditableProperty* Item() const { return item_; }
  // Each editor keeps its own font, so no item's end can take it from an open editor.
  void SetFont(const FontDescription& font);
  const FontDescription& Font() const { return font_; }

  // The window's events.
  void OnKillfocus();
  void OnSelChange();
  void OnComboCloseup();
  // True when the key was handled here.
  bool OnKeyDown(int key);
  virtual void OnDestroy();
  // The height of a list entry, or none to leave it; `textHeight` is that of "AgB".
  virtual std::optional<int> MeasureItem(int itemId, int textHeight) const;
  void DrawItem(CellCanvas& canvas, const Rect& rect, int itemId, bool selected);

  int ImageToBorderGap() const;

 private:
  // Takes the selection over, or cancels without one, and tells the grid: once an edit.
  void EndEdit();

  CEditableProperty* item_;
  ParentWindow* parent_ = nullptr;
  std::unique_ptr<ComboWindow> window_;
  FontDescription font_;
  bool closing_ = false;
};

// The editor of the image items, which gives the item's pictures back when it closes.
class PROPCTRLS_API CImageCombo : public COwnerCombo {
 public:
  CImageCombo(CEditableProperty* item, ImageList* images) : COwnerCombo(item), images_(images) {}
  ~CImageCombo() override;

  void OnDestroy() override;
  std::optional<int> MeasureItem(int itemId, int textHeight) const override;

 private:
  ImageList* images_;
};

}  // namespace kavolt::controls
