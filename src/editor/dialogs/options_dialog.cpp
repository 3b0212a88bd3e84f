#include "editor/dialogs/options_dialog.h"

#include "editor/dialogs/notifications.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;
namespace style = forms::style;

constexpr std::array<PaletteEntry, kPaletteSize> kPalette = {{
    {0x000000, "Black"},    {0x000080, "Dark red"},  {0x008000, "Dark green"},
    {0x008080, "Olive"},    {0x800000, "Dark blue"}, {0x800080, "Purple"},
    {0x808000, "Teal"},     {0xC0C0C0, "Silver"},    {0xC0DCC0, "Money green"},
    {0xF0CAA6, "Sky blue"}, {0xF0FBFF, "Cream"},     {0xA4A0A0, "Medium grey"},
    {0x808080, "Grey"},     {0x0000FF, "Red"},       {0x00FF00, "Green"},
    {0x00FFFF, "Yellow"},   {0xFF0000, "Blue"},      {0xFF00FF, "Magenta"},
    {0xFFFF00, "Cyan"},     {0xFFFFFF, "White"},
}};

// The colourable elements, in the order of the option colours.
constexpr std::string_view kElementNames[kColourSlotCount] = {
    "Text",      "Keywords",   "Comments",       "Strings",  "Numbers",
    "Functions", "Core types", "Script members", "Sections", "Unknown names",
};

// The labels and frames, which nothing addresses.
enum : int { kTabSizeLabel = 28300, kColoursGroup, kColourLabel, kFontGroup };

constexpr forms::ControlTemplate kControls[] = {
    {kTabSizeLabel, ControlKind::Label, "&Tab size:", 0, {7, 9, 40, 8}},
    {kTabSizeEdit, ControlKind::Edit, "", style::kNumber, {50, 7, 30, 12}},
    {kAutoIndentBox, ControlKind::CheckBox, "&Automatic indentation", 0, {7, 25, 110, 10}},
    {kColouringBox, ControlKind::CheckBox, "&Syntax colouring", 0, {7, 38, 110, 10}},
    {kKeywordCaseBox, ControlKind::CheckBox, "&Keyword case", 0, {19, 51, 98, 10}},
    {kColoursGroup, ControlKind::GroupBox, "Colours", 0, {7, 66, 196, 84}},
    {kElementList, ControlKind::ListBox, "", style::kVScroll, {13, 78, 90, 66}},
    {kColourLabel, ControlKind::Label, "&Colour:", 0, {109, 78, 40, 8}},
    {kColourCombo, ControlKind::DropList, "", 0, {109, 89, 88, 80}},
    {kFirstFlagBox, ControlKind::CheckBox, "&Bold", 0, {109, 110, 88, 10}},
    {kSecondFlagBox, ControlKind::CheckBox, "&Italic", 0, {109, 123, 88, 10}},
    {kFontGroup, ControlKind::GroupBox, "Font", 0, {7, 154, 196, 30}},
    {kFontText, ControlKind::Label, "", 0, {13, 167, 120, 10}},
    {kFontButton, ControlKind::Button, "&Font...", 0, {143, 164, 54, 14}},
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {210, 7, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {210, 24, 50, 14}},
};

constexpr forms::DialogTemplate kDialog{"Editor Options", {267, 191}, {}, kControls};

constexpr int kPointsPerInch = 72;

int Component(std::uint32_t colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFF);
}

}  // namespace

const std::array<PaletteEntry, kPaletteSize>& DefaultPalette() { return kPalette; }

int NearestPaletteEntry(std::uint32_t colour) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < kPaletteSize; ++i) {
    long distance = 0;
    for (int shift : {0, 8, 16}) {
      const long difference = Component(colour, shift) - Component(kPalette[i].colour, shift);
      distance += difference * difference;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

std::string FontDescription(const EditorFont& font, int pixelsPerInch) {
  // Multiplied, then divided with rounding, as the system's own conversion does.
  const int points = font.height < 0 && pixelsPerInch > 0
                         ? (-font.height * kPointsPerInch + pixelsPerInch / 2) / pixelsPerInch
                         : font.height;
  return font.face + ", " + std::to_string(points) + " pt";
}

const forms::DialogTemplate& OptionsDialogTemplate() { return kDialog; }

OptionsPresenter::OptionsPresenter(const EditorOptions& options, FontChooser chooser,
                                   int pixelsPerInch)
    : options_(options), chooser_(std::move(chooser)), pixelsPerInch_(pixelsPerInch) {
  for (int element = 0; element < kColourSlotCount; ++element) {
    elements_[element].colour = options_.colours[SlotOfElement(element)];
  }
}

// The dialog lists the text colour first; the options keep it last.
int OptionsPresenter::SlotOfElement(int element) {
  return element == 0 ? kTextColourSlot : element - 1;
}

void OptionsPresenter::OnInit() {
  form().SetText(kTabSizeEdit, std::to_string(options_.tabSize));
  form().SetChecked(kAutoIndentBox, options_.autoIndent != 0);
  form().SetChecked(kKeywordCaseBox, options_.keywordCase != 0);
  form().SetChecked(kColouringBox, options_.syntaxColoring != 0);
  std::vector<std::string> colours;
  for (const PaletteEntry& entry : kPalette) colours.emplace_back(entry.name);
  form().SetItems(kColourCombo, std::move(colours));
  form().SetItems(kElementList, {std::begin(kElementNames), std::end(kElementNames)});
  form().Select(kElementList, 0);
  ShowElement();
  FollowColouringBox();
  ShowFont();
}

void OptionsPresenter::OnCommand(int id, forms::Notification notification) {
  const int element = form().Selection(kElementList);
  const bool selected = element >= 0 && element < kColourSlotCount;
  if (id == kElementList || id == kColourCombo) {
    if (notification != forms::Notification::SelectionChanged) return;
  } else if (!IsPress(notification)) {
    return;
  }
  switch (id) {
    case kElementList:
      ShowElement();
      return;
    case kColourCombo:
      if (selected && form().Selection(kColourCombo) >= 0) {
        elements_[element].colour = kPalette[form().Selection(kColourCombo)].colour;
      }
      return;
    case kFirstFlagBox:
      if (selected) elements_[element].firstFlag = form().IsChecked(kFirstFlagBox);
      return;
    case kSecondFlagBox:
      if (selected) elements_[element].secondFlag = form().IsChecked(kSecondFlagBox);
      return;
    case kColouringBox:
      FollowColouringBox();
      return;
    case kFontButton:
      if (chooser_) {
        if (const std::optional<EditorFont> chosen = chooser_(options_.font)) {
          options_.font.face = chosen->face;
          options_.font.height = chosen->height;
        }
      }
      ShowFont();
      return;
    case forms::kOk:
      if (Confirm()) host().Close(forms::kOk);
      return;
    default:
      Presenter::OnCommand(id, notification);
  }
}

void OptionsPresenter::ShowElement() {
  const int element = form().Selection(kElementList);
  if (element < 0 || element >= kColourSlotCount) return;
  form().SetChecked(kFirstFlagBox, elements_[element].firstFlag);
  form().SetChecked(kSecondFlagBox, elements_[element].secondFlag);
  form().Select(kColourCombo, NearestPaletteEntry(elements_[element].colour));
}

void OptionsPresenter::ShowFont() {
  form().SetText(kFontText, FontDescription(options_.font, pixelsPerInch_));
}

void OptionsPresenter::FollowColouringBox() {
  form().Enable(kKeywordCaseBox, form().IsChecked(kColouringBox));
}

bool OptionsPresenter::Confirm() {
  const std::optional<int> tabSize =
      platform::ParseInteger<int>(platform::Trim(form().Text(kTabSizeEdit)));
  if (!tabSize || *tabSize < kMinimumTabSize || *tabSize > kMaximumTabSize) {
    host().Ask(kDialog.caption, "Please enter an integer between 1 and 20.", {});
    host().Focus(kTabSizeEdit);
    return false;
  }
  options_.tabSize = *tabSize;
  options_.autoIndent = form().IsChecked(kAutoIndentBox) ? 1 : 0;
  options_.keywordCase = form().IsChecked(kKeywordCaseBox) ? 1 : 0;
  options_.syntaxColoring = form().IsChecked(kColouringBox) ? 1 : 0;
  for (int element = 0; element < kColourSlotCount; ++element) {
    options_.colours[SlotOfElement(element)] = elements_[element].colour;
  }
  return true;
}

}  // namespace kavolt::editor
