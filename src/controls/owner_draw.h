// List items that draw their own cells: a picture at the left and the entry's text to its right.
#pragma once

#include "controls/list_items.h"
#include "controls/owner_combo.h"

namespace kavolt::controls {

class PROPCTRLS_API COwnerDrawListProperty : public CListProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static constexpr int kDropListRows = 10;

  explicit COwnerDrawListProperty(std::uint32_t nodeId) : CListProperty(nodeId) {}

  enEditType GetEditType(int* word) const override;
  double GetCellHeightFactor() const override;
  enAlignment GetAlignment() const override;
  int DrawCell(CellCanvas& canvas, const Rect* cell, int index, std::uint32_t state) override;
  std::unique_ptr<COwnerCombo> CreateCellEditor(const Rect& cell, ParentWindow& parent,
                                                std::uint32_t id, const char* faceName,
                                                int pointSize) override;

  int DefaultNumItemsInDropList() const { return kDropListRows; }

 protected:
  virtual void OnCreateCellEditor(const Rect& cell, ParentWindow& parent, COwnerCombo& editor,
                                  const char* faceName, int pointSize);
  virtual void DrawImageInCell(CellCanvas& canvas, const Rect& area, int index,
                               std::uint32_t state) = 0;
  virtual ColorRef GetRGB(int index) const;

  // Answers the number of entries it gave the editor.
  int SetTextContents(ComboWindow& editor) const;
};

// The editor font for a parent's font, a face name and a point size (0 keeps the parent's size).
PROPCTRLS_API FontDescription EditorFont(const ParentWindow& parent, const char* faceName,
                                         int pointSize);

}  // namespace kavolt::controls
