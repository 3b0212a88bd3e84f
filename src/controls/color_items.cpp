#include "controls/color_items.h"

#include "controls/dialogs.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CColorProperty, COwnerDrawListProperty);
PROPCTRLS_DEFINE_CLASS(CAdvancedColorProperty, CColorProperty);
PROPCTRLS_DEFINE_CLASS(CColorCtrlProperty, CEditableProperty);

namespace {

constexpr double kColorCtrlHeightFactor = 1.35;
constexpr char kAutoText[] = "Auto";
constexpr char kNoneText[] = "None";
constexpr char kCustomText[] = "Custom";

std::string Localized(const char* text) {
  std::string out;
  kGetLocalized(text, out, nullptr);
  return out;
}

}  // namespace

bool CColorProperty::IsType(std::uint32_t) const { return true; }
std::uint32_t CColorProperty::GetViewFlt() const { return kViewColorLists; }
unsigned CColorProperty::GetSize() const { return static_cast<unsigned>(GetPaletteSize()); }

bool CColorProperty::GetItem(std::string& text, int index) const {
  return GetColorName(text, index);
}

int CColorProperty::GetPaletteSize() const { return PaletteSize(); }

bool CColorProperty::GetColorName(std::string& text, int index) const {
  CheckIndex(index);
  if (index < 0 || index >= GetPaletteSize()) return false;
  const std::optional<std::string> name = PaletteName(index);
  text = name.value_or("");
  return true;
}

ColorRef CColorProperty::GetRGB(int index) const {
  CheckIndex(index);
  return PaletteRgb(index).value_or(0);
}

void CColorProperty::DrawImageInCell(CellCanvas& canvas, const Rect& area, int, std::uint32_t) {
  canvas.Rectangle(area);
}

bool CColorProperty::CheckIndex(int& index) const {
  if (index >= 0) return false;
  index = GetIndex();
  return true;
}

CAdvancedColorProperty::CAdvancedColorProperty(std::uint32_t nodeId, std::uint16_t options)
    : CColorProperty(nodeId), options_(options) {
  int position = 0;
  if ((options_ & kOffersAuto) != 0) autoAt_ = position++;
  if ((options_ & kOffersNone) != 0) noneAt_ = position++;
  paletteAt_ = position;
  if ((options_ & kOffersCustom) != 0) customAt_ = position + GetPaletteSize();
}

unsigned CAdvancedColorProperty::GetSize() const {
  return static_cast<unsigned>(paletteAt_ + GetPaletteSize() + (customAt_ >= 0 ? 1 : 0));
}

CAdvancedColorProperty::EntryKind CAdvancedColorProperty::ConvertIndex(int& index) const {
  CheckIndex(index);
  const std::pair<int, EntryKind> kFirsts[] = {{autoAt_, kAutoEntry},
                                               {noneAt_, kNoneEntry},
                                               {paletteAt_, kPaletteEntry},
                                               {customAt_, kCustomEntry}};
  for (const auto& [position, kind] : kFirsts) {
    if (position >= 0 && position == index) {
      index = 0;
      return kind;
    }
  }
  if (index < paletteAt_) return kNoEntry;
  index -= paletteAt_;
  return kPaletteEntry;
}

bool CAdvancedColorProperty::IsCustomColor() const {
  int index = -1;
  return ConvertIndex(index) == kCustomEntry;
}

ColorRef CAdvancedColorProperty::GetRGB(int index) const {
  switch (ConvertIndex(index)) {
    case kPaletteEntry:
      return CColorProperty::GetRGB(index);
    case kCustomEntry:
      return custom_;
    default:
      return kWhite;
  }
}

bool CAdvancedColorProperty::GetColorName(std::string& text, int index) const {
  switch (ConvertIndex(index)) {
    case kAutoEntry:
      text = Localized(kAutoText);
      return true;
    case kNoneEntry:
      text = Localized(kNoneText);
      return true;
    case kCustomEntry:
      text = Localized(kCustomText);
      return true;
    case kPaletteEntry:
      return CColorProperty::GetColorName(text, index);
    default:
      return false;
  }
}

std::int32_t CAdvancedColorProperty::GetValue() const {
  int index = -1;
  switch (ConvertIndex(index)) {
    case kAutoEntry:
      return kColorAuto;
    case kNoneEntry:
      return kColorNone;
    case kPaletteEntry:
      return index;
    case kCustomEntry:
      return CustomColor(custom_);
    default:
      return 0;
  }
}

bool CAdvancedColorProperty::SetValue(std::int32_t value) {
  int position = 0;
  const ColorKind kind = KindOfColor(value);
  if (kind == ColorKind::Palette) {
    position = value + paletteAt_;
  } else if (customAt_ >= 0 && kind == ColorKind::Custom) {
    position = customAt_;
    custom_ = static_cast<ColorRef>(value & kRgbMask);
  } else if (autoAt_ >= 0 && value == kColorAuto) {
    position = autoAt_;
  } else if (noneAt_ >= 0 && value == kColorNone) {
    position = noneAt_;
  }
  if (position < 0) return false;
  return SetIndex(position);
}

bool CAdvancedColorProperty::GetActionRect(Rect& out, const Rect* cell, enEventType event,
                                           int* word) {
  if (!IsCustomColor() || event == kEventOther) return false;
  GetOwnerDrawRect(out, cell, kCellInGrid, -1);
  if (word != nullptr) *word = 1;
  return true;
}

bool CAdvancedColorProperty::DoModal(ParentWindow* parent) {
  if (!IsCustomColor()) return false;
  Dialogs* dialogs = GetDialogs();
  if (dialogs == nullptr) return false;
  const std::optional<ColorRef> chosen = dialogs->ChooseColor(parent, custom_);
  if (!chosen || (*chosen & kRgbMask) == custom_) return false;
  custom_ = *chosen & kRgbMask;
  return true;
}

CColorCtrlProperty::CColorCtrlProperty(std::uint32_t nodeId, std::uint16_t options)
    : CEditableProperty(nodeId), options_(options) {}

CColorCtrlProperty::~CColorCtrlProperty() { ColorCtrlCleanup(); }

void CColorCtrlProperty::ColorCtrlCleanup() { menu_.reset(); }

int CColorCtrlProperty::CheckCreate() const {
  if (!menu_) menu_ = std::make_unique<CColorMenuController>();
  menu_->SetMenuOptions(options_);
  return 1;
}

int CColorCtrlProperty::CheckInit() const {
  const int created = CheckCreate();
  if (created != 0) menu_->EnsureMenuLoaded(options_);
  return created;
}

CColorMenuController* CColorCtrlProperty::Menu() const {
  CheckCreate();
  return menu_.get();
}

enEditType CColorCtrlProperty::GetEditType(int* word) const {
  if (word != nullptr) *word = 0;
  return kEditByItem;
}

double CColorCtrlProperty::GetCellHeightFactor() const { return kColorCtrlHeightFactor; }
enAlignment CColorCtrlProperty::GetAlignment() const { return kAlignOwnerDrawn; }

std::int32_t CColorCtrlProperty::GetValue() const {
  return CheckCreate() != 0 ? menu_->GetColorValue(1) : 0;
}

bool CColorCtrlProperty::SetValue(std::int32_t value) {
  if (CheckCreate() == 0) return false;
  menu_->SetColorValue(value);
  return true;
}

bool CColorCtrlProperty::GetActionRect(Rect& out, const Rect* cell, enEventType event, int* word) {
  if (event != kEventClick) return false;
  out = *cell;
  if (word != nullptr) *word = 0;
  return true;
}

bool CColorCtrlProperty::DoEditing(ParentWindow* parent, Point* point) {
  if (CheckInit() == 0) return false;
  Point screen = point != nullptr ? *point : Point{};
  if (parent != nullptr) screen = parent->ClientToScreen(screen);
  menu_->TrackAt(parent, screen);
  menu_->ReleaseMenus();
  return true;
}

int CColorCtrlProperty::OnSpecialCommand(std::uint32_t command, int* word) {
  // A command may come before anything has drawn the item, so the controller is made first.
  CheckCreate();
  menu_->OnMenuCommand(command, 0);
  menu_->UpdateCurrentText();
  if (command == kCmdCustom) menu_->ChooseCustomColor();
  if (word != nullptr) *word = 1;
  return 1;
}

int CColorCtrlProperty::DrawCell(CellCanvas& canvas, const Rect* cell, int index,
                                 std::uint32_t state) {
  if (CheckCreate() == 0) return 0;
  Rect area;
  GetOwnerDrawRect(area, cell, state, index);
  Point textAt{area.right + TextToImageGap(state, index), area.top};
  std::string text;
  const bool hasSample = menu_->GetCurrentText(text) != 0;
  const bool selected = (state & kCellSelected) != 0;
  const CanvasState saved = canvas.SaveState();
  const ColorRef textColor =
      canvas.GetSystemColor(selected ? SystemColor::HighlightText : SystemColor::ButtonText);
  canvas.SetTextColor(textColor);
  canvas.SetBackColor(
      canvas.GetSystemColor(selected ? SystemColor::Highlight : SystemColor::Window));
  canvas.SetPen(textColor);
  if (hasSample) {
    DrawColorSample(canvas, menu_->ShownValue(), 0, area, nullptr);
  } else {
    textAt.x = area.left;
  }
  canvas.TextOut(textAt, text, true);
  canvas.RestoreState(saved);
  return 1;
}

}  // namespace kavolt::controls
