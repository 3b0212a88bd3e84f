#include "controls/color_menu.h"

#include <algorithm>

#include "controls/column_offset.h"
#include "controls/dialogs.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CKKMenuItem, CObject);
PROPCTRLS_DEFINE_CLASS(CKKColorMenu, CObject);

namespace {

constexpr int kMainItemCount = 8;
constexpr char kStartingColorText[] = "Starting Color";
constexpr char kUnknownColorText[] = "  ???";

struct MenuTexts {
  Language language;
  std::array<const char*, kMainItemCount> items;  // in the order of their commands
};

constexpr MenuTexts kMenuTexts[] = {
    {Language::English,
     {"None", "Automatic", "Individual Color", "Custom", "Increment", "Indexing", "Direct RGB",
      "Color Mapping"}},
    {Language::German,
     {"Keine", "Auto", "Individuell", "Benutzerdefiniert", "Fortlaufend", "Index", "RGB Direkt",
      "Farbpalette"}},
};

// The option bit that keeps each category's item, in the order of the categories.
constexpr std::array<int, kMainItemCount> kOptionBits = {1, 0, 2, 3, 4, 5, 6, 7};
constexpr std::array<const char*, 3> kColumnTitles = {"Index", "RGB", "Map"};

// The sample geometry of an item: the swatch at the left, the text after it.
constexpr int kItemWidth = 120;
constexpr int kControlIdWidth = 25;
constexpr Rect kSampleInset{2, 1, 34, -1};
constexpr int kTextLeft = 39;
constexpr int kSeparatorThickness = 2;

}  // namespace

std::string ColorMenuText(std::uint32_t command, Language language) {
  if (command < kCmdNone || command > kCmdMapping) return {};
  const MenuTexts* texts = &kMenuTexts[0];
  for (const MenuTexts& candidate : kMenuTexts) {
    if (candidate.language == language) texts = &candidate;
  }
  return texts->items[command - kCmdNone];
}

CKKColorMenu::Entry* CKKColorMenu::Find(std::uint32_t command) {
  const auto found = std::find_if(entries.begin(), entries.end(), [command](const Entry& entry) {
    return entry.command == command;
  });
  return found != entries.end() ? &*found : nullptr;
}

void CKKColorMenu::Append(std::uint32_t command, std::string text, std::int32_t sample) {
  entries.push_back({command, std::make_unique<CKKMenuItem>(std::move(text), sample, this)});
}

void CKKColorMenu::MeasureItem(std::uint32_t command, int controlId, int& width,
                               int& height) const {
  width = controlId != 0 ? controlId + kControlIdWidth : kItemWidth;
  if (command == kSeparator) height /= 2;
}

void CKKColorMenu::DrawItem(CellCanvas& canvas, const Rect& rect, const Entry& entry, bool selected,
                            bool grayed, bool focus) const {
  const CanvasState saved = canvas.SaveState();
  if (entry.command == kSeparator) {
    canvas.FillRect(rect, canvas.GetSystemColor(SystemColor::Window));
    const int middle = (rect.top + rect.bottom) / 2;
    canvas.FillRect(
        {rect.left, middle - kSeparatorThickness / 2, rect.right, middle + kSeparatorThickness / 2},
        canvas.GetSystemColor(SystemColor::GrayText));
    canvas.RestoreState(saved);
    return;
  }
  SystemColor text = SystemColor::MenuText;
  SystemColor back = SystemColor::Menu;
  if (grayed) {
    text = SystemColor::GrayText;
    back = SystemColor::InactiveBorder;
  } else if (selected) {
    text = SystemColor::HighlightText;
    back = SystemColor::Highlight;
  }
  canvas.SetTextColor(canvas.GetSystemColor(text));
  canvas.SetBackColor(canvas.GetSystemColor(back));
  canvas.SetPen(canvas.GetSystemColor(SystemColor::MenuText));
  canvas.FillRect(rect, canvas.GetSystemColor(back));
  if (entry.data) {
    const Rect sample{rect.left + kSampleInset.left, rect.top + kSampleInset.top,
                      rect.left + kSampleInset.right, rect.bottom + kSampleInset.bottom};
    DrawColorSample(canvas, entry.data->value, automaticColor, sample, nullptr);
    // Among the starting colours only the chosen and the highlighted one say what they are.
    const bool showsText = kind != kStartingColors || selected || entry.command == currentItem;
    if (showsText) {
      canvas.TextInRect({rect.left + kTextLeft, rect.top, rect.right, rect.bottom},
                        entry.data->text);
    }
  }
  if (focus) canvas.FocusRect(rect);
  canvas.RestoreState(saved);
}

CColorMenuController::CColorMenuController() {
  positions_.fill(-1);
  last_ = {kColorNone, kColorAuto, 0, kRgbBit, kIncrementBit, kNoChoice, kNoChoice, kNoChoice};
}

CColorMenuController::~CColorMenuController() { ReleaseMenus(); }

void CColorMenuController::SetMenuOptions(std::uint32_t options) {
  for (int category = 0; category < kCategoryCount; ++category) {
    offered_[category] = (options >> kOptionBits[category] & 1) != 0;
  }
}

std::optional<CColorMenuController::Category> CColorMenuController::CategoryOf(std::int32_t value) {
  switch (KindOfColor(value)) {
    case ColorKind::None:
      return kNone;
    case ColorKind::Auto:
      return kAuto;
    case ColorKind::Palette:
      return kPalette;
    case ColorKind::Custom:
      return kCustom;
    case ColorKind::Increment:
      return kIncrement;
    case ColorKind::Indexing:
      return kIndexing;
    case ColorKind::DirectRgb:
      return kDirectRgb;
    case ColorKind::Mapping:
      return kMapping;
    default:
      return std::nullopt;
  }
}

CKKColorMenu* CColorMenuController::NewMenu(CKKColorMenu::Kind kind, int detach) {
  menus_.push_back(std::make_unique<CKKColorMenu>(kind, detach));
  return menus_.back().get();
}

int CColorMenuController::EnsureMenuLoaded(std::uint32_t options) {
  if (main_ != nullptr) return 1;
  SetMenuOptions(options);
  BuildMain();
  BuildSubMenus();
  SetColorValue(value_);
  return 1;
}

// The main popup as menu 2761 has it, without the items that the options leave out; separators
// stay only between two groups that both kept an item.
void CColorMenuController::BuildMain() {
  main_ = NewMenu(CKKColorMenu::kMain, 0);
  const Language language = InterfaceLanguage();
  constexpr std::array<int, 3> kGroupEnds = {kAuto, kIncrement, kMapping};
  int groupStart = 0;
  for (const int groupEnd : kGroupEnds) {
    bool groupHasItems = false;
    for (int category = groupStart; category <= groupEnd; ++category) {
      if (!offered_[category]) continue;
      if (!groupHasItems && !main_->entries.empty()) main_->entries.push_back({});
      groupHasItems = true;
      const std::uint32_t command = kCmdNone + static_cast<std::uint32_t>(category);
      positions_[category] = static_cast<int>(main_->entries.size());
      main_->Append(command, ColorMenuText(command, language), last_[category]);
    }
    groupStart = groupEnd + 1;
  }
}

void CColorMenuController::BuildSubMenus() {
  const int colors = std::min(PaletteSize(), kMaxPaletteEntries);
  if (CKKColorMenu::Entry* item = main_->Find(kCmdIndividual)) {
    palette_ = item->popup = NewMenu(CKKColorMenu::kPaletteColors, 1);
    for (int i = 0; i < colors; ++i) {
      palette_->Append(kCmdFirstPalette + static_cast<std::uint32_t>(i), PaletteText(i), i);
    }
  }
  if (CKKColorMenu::Entry* item = main_->Find(kCmdIncrement)) {
    starting_ = item->popup = NewMenu(CKKColorMenu::kStartingColors, 1);
    for (int i = 0; i < colors; ++i) {
      starting_->Append(kCmdFirstIncrement + static_cast<std::uint32_t>(i), kStartingColorText, i);
    }
    starting_->currentItem = kCmdFirstIncrement;
  }
  constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 3> kColumnMenus = {
      {{kCmdIndexing, kCmdFirstIndexing},
       {kCmdDirectRgb, kCmdFirstDirectRgb},
       {kCmdMapping, kCmdFirstMapping}}};
  for (const auto& [command, first] : kColumnMenus) {
    CKKColorMenu::Entry* item = main_->Find(command);
    if (item == nullptr) continue;
    item->popup = NewMenu(CKKColorMenu::kColumns, 1);
    std::string text;
    for (int offset = 0; offset < kColumnOffsetCount; ++offset) {
      FormatColumnOffset(text, offset);
      item->popup->Append(first + static_cast<std::uint32_t>(offset), text, kNoChoice);
    }
  }
}

int CColorMenuController::TrackAt(ParentWindow* window, Point screen) {
  if (main_ == nullptr) return 0;
  Dialogs* dialogs = GetDialogs();
  if (dialogs != nullptr) dialogs->TrackColorMenu(window, *this, screen);
  return 1;
}

void CColorMenuController::ReleaseMenus() {
  menus_.clear();
  main_ = palette_ = starting_ = nullptr;
  positions_.fill(-1);
}

void CColorMenuController::SetSample(Category category, std::int32_t value) {
  if (main_ == nullptr) return;
  CKKColorMenu::Entry* item = main_->Find(kCmdNone + static_cast<std::uint32_t>(category));
  if (item != nullptr) item->data->value = value;
}

void CColorMenuController::OnMenuCommand(std::uint32_t command, int) {
  struct Range {
    std::uint32_t first;
    std::uint32_t last;
    Category category;
  };
  constexpr Range kSubMenus[] = {
      {kCmdFirstIndexing, kCmdFirstDirectRgb - 1, kIndexing},
      {kCmdFirstDirectRgb, kCmdFirstMapping - 1, kDirectRgb},
      {kCmdFirstMapping, kCmdFirstPalette - 1, kMapping},
      {kCmdFirstPalette, kCmdFirstIncrement - 1, kPalette},
      {kCmdFirstIncrement, kCmdLast, kIncrement},
  };
  if (command == kCmdNone) value_ = kColorNone;
  if (command == kCmdAutomatic) value_ = kColorAuto;
  if (command == kCmdCustom) {
    value_ = last_[kCustom];
    SetSample(kCustom, value_);
  }
  for (const Range& range : kSubMenus) {
    if (command < range.first || command > range.last) continue;
    const int index = static_cast<int>(command - range.first);
    switch (range.category) {
      case kPalette:
        value_ = last_[kPalette] = index;
        SetSample(kPalette, value_);
        break;
      case kIncrement:
        value_ = last_[kIncrement] = IncrementFrom(index);
        SetSample(kIncrement, value_);
        if (starting_ != nullptr) starting_->currentItem = command;
        break;
      default: {
        const std::int32_t base = range.category == kDirectRgb ? kDirectRgbColumn
                                  : range.category == kMapping ? kMappingColumn
                                                               : 0;
        value_ = last_[range.category] = base + kColumnOffsetBase + index % 256;
        break;
      }
    }
  }
}

std::int32_t CColorMenuController::OfferedValue(std::int32_t value) const {
  const std::optional<Category> category = CategoryOf(value);
  return category && !offered_[*category] ? 0 : value;
}

std::string CColorMenuController::PaletteText(int index) const {
  if (index < 0 || index >= PaletteSize()) return kUnknownColorText;
  return PaletteName(index).value_or(kUnknownColorText);
}

std::string CColorMenuController::ColumnText(Category category, std::int32_t value,
                                             const char* separator) const {
  std::string offset;
  FormatColumnOffset(offset, ColumnOffsetOf(value));
  return std::string(kColumnTitles[category - kIndexing]) + separator + offset;
}

void CColorMenuController::UpdateCurrentText() {
  value_ = OfferedValue(value_);
  const std::optional<Category> category = CategoryOf(value_);
  if (!category) {
    text_ = kUnknownColorText;
  } else if (*category == kPalette) {
    text_ = PaletteText(value_);
  } else if (*category >= kIndexing) {
    text_ = ColumnText(*category, value_, ": ");
  } else {
    text_ = ColorMenuText(kCmdNone + static_cast<std::uint32_t>(*category), InterfaceLanguage());
  }
}

void CColorMenuController::ChooseCustomColor(ParentWindow* parent) {
  if (KindOfColor(value_) != ColorKind::Custom) return;
  Dialogs* dialogs = GetDialogs();
  if (dialogs == nullptr) return;
  const std::optional<ColorRef> chosen =
      dialogs->ChooseColor(parent, static_cast<ColorRef>(value_ & kRgbMask));
  if (!chosen) return;
  value_ = last_[kCustom] = CustomColor(*chosen);
  SetSample(kCustom, value_);
}

int CColorMenuController::GetCurrentText(std::string& text) {
  // Drawing shows the value that the options allow, but only a command changes the value.
  const std::int32_t shown = OfferedValue(value_);
  const std::optional<Category> category = CategoryOf(shown);
  if (!text_.empty()) {
    text = text_;
  } else if (!category) {
    text = kUnknownColorText;
  } else if (*category == kPalette) {
    text = PaletteText(shown);
  } else if (*category >= kIndexing) {
    text = ColumnText(*category, shown, ":");
  } else {
    text = ColorMenuText(kCmdNone + static_cast<std::uint32_t>(*category), InterfaceLanguage());
  }
  return category && *category >= kIndexing ? 0 : 1;
}

std::int32_t CColorMenuController::GetColorValue(int) const { return value_; }

void CColorMenuController::SetColorValue(std::int32_t value) {
  // A text made for another value would name the wrong colour.
  if (value != value_) text_.clear();
  value_ = value;
  const std::optional<Category> category = CategoryOf(value);
  if (!category || *category == kNone || *category == kAuto) return;
  last_[*category] = value;
  SetSample(*category, value);
  if (*category == kIncrement && starting_ != nullptr) {
    starting_->currentItem = kCmdFirstIncrement + static_cast<std::uint32_t>(IncrementStart(value));
  }
}

}  // namespace kavolt::controls
