// Items that choose a colour: from the palette, with automatic, none and custom entries around it,
// or through the colour popup.
#pragma once

#include <memory>

#include "controls/color_menu.h"
#include "controls/owner_draw.h"

namespace kavolt::controls {

class PROPCTRLS_API CColorProperty : public COwnerDrawListProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CColorProperty(std::uint32_t nodeId) : COwnerDrawListProperty(nodeId) {}

  bool IsType(std::uint32_t type) const override;
  std::uint32_t GetViewFlt() const override;
  unsigned GetSize() const override;
  bool GetItem(std::string& text, int index) const override;

  virtual int GetPaletteSize() const;
  virtual bool GetColorName(std::string& text, int index) const;

 protected:
  ColorRef GetRGB(int index) const override;
  void DrawImageInCell(CellCanvas& canvas, const Rect& area, int index,
                       std::uint32_t state) override;
  bool CheckIndex(int& index) const;
};

class PROPCTRLS_API CAdvancedColorProperty : public CColorProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  enum Option : std::uint16_t { kOffersAuto = 1, kOffersNone = 2, kOffersCustom = 8 };

  CAdvancedColorProperty(std::uint32_t nodeId, std::uint16_t options);
  using CColorProperty::GetValue;
  using CColorProperty::SetValue;

  unsigned GetSize() const override;
  bool GetColorName(std::string& text, int index) const override;
  std::int32_t GetValue() const override;
  bool SetValue(std::int32_t value) override;
  bool GetActionRect(Rect& out, const Rect* cell, enEventType event, int* word) override;
  bool DoModal(ParentWindow* parent) override;

 protected:
  ColorRef GetRGB(int index) const override;
  // The kind of an entry, with the index made one within its kind.
  enum EntryKind {
    kAutoEntry = 0,
    kNoneEntry = 1,
    kPaletteEntry = 2,
    kCustomEntry = 3,
    kNoEntry = 5
  };
  EntryKind ConvertIndex(int& index) const;
  bool IsCustomColor() const;

 private:
  std::uint16_t options_;
  int autoAt_ = -1;
  int noneAt_ = -1;
  int paletteAt_ = -1;
  int customAt_ = -1;
  ColorRef custom_ = 0;
};

class PROPCTRLS_API CColorCtrlProperty : public CEditableProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CColorCtrlProperty(std::uint32_t nodeId, std::uint16_t options);
  ~CColorCtrlProperty() override;
  using CEditableProperty::GetValue;
  using CEditableProperty::SetValue;

  enEditType GetEditType(int* word) const override;
  double GetCellHeightFactor() const override;
  enAlignment GetAlignment() const override;
  std::int32_t GetValue() const override;
  bool SetValue(std::int32_t value) override;
  bool GetActionRect(Rect& out, const Rect* cell, enEventType event, int* word) override;
  bool DoEditing(ParentWindow* parent, Point* point) override;
  int OnSpecialCommand(std::uint32_t command, int* word) override;
  int DrawCell(CellCanvas& canvas, const Rect* cell, int index, std::uint32_t state) override;

  // The controller, made on first use.
  CColorMenuController* Menu() const;

 private:
  int CheckCreate() const;
  int CheckInit() const;
  void ColorCtrlCleanup();

  std::uint16_t options_;
  mutable std::unique_ptr<CColorMenuController> menu_;
};

}  // namespace kavolt::controls
