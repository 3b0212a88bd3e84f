// Dialogs and pages as tables of controls, in dialog units, one table beside each presenter.
//
//   constexpr ControlTemplate kControls[] = {
//       {1021, ControlKind::Edit, "", style::kAutoHScroll, {7, 20, 120, 14}},
//       {kOk, ControlKind::DefaultButton, "OK", 0, {140, 7, 50, 14}},
//   };
//   constexpr DialogTemplate kDialog{"Caption", {200, 90}, {"MS Sans Serif", 8}, kControls};
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kavolt::platform::forms {

enum class ControlKind {
  Label,  // static text
  Edit,   // one line unless style::kMultiline
  Button,
  DefaultButton,  // the one Enter presses
  CheckBox,
  ThreeStateBox,
  RadioButton,  // style::kGroup starts a new group
  GroupBox,
  DropList,   // a combo box that only picks
  ComboBox,   // a combo box that also takes typed text
  ListBox,    // style::kMultiSelect allows several
  Frame,      // an etched rectangle or line
  Picture,    // drawn by its owner
  ScrollBar,  // vertical when it is higher than wide
  Custom,     // made by the factory registered for `className`
};

// Styles of our own; a template sets what the dialog it copies sets.
namespace style {
inline constexpr std::uint32_t kMultiline = 1u << 0;
inline constexpr std::uint32_t kReadOnly = 1u << 1;
inline constexpr std::uint32_t kPassword = 1u << 2;
inline constexpr std::uint32_t kNumber = 1u << 3;  // an edit that takes digits only
inline constexpr std::uint32_t kAutoHScroll = 1u << 4;
inline constexpr std::uint32_t kVScroll = 1u << 5;
inline constexpr std::uint32_t kHScroll = 1u << 6;
inline constexpr std::uint32_t kDisabled = 1u << 7;
inline constexpr std::uint32_t kHidden = 1u << 8;
inline constexpr std::uint32_t kSort = 1u << 9;  // list and combo boxes keep items sorted
inline constexpr std::uint32_t kMultiSelect = 1u << 10;
inline constexpr std::uint32_t kGroup = 1u << 11;
inline constexpr std::uint32_t kRight = 1u << 12;   // text aligned right
inline constexpr std::uint32_t kCenter = 1u << 13;  // text centred
inline constexpr std::uint32_t kWantReturn = 1u
                                             << 14;   // Enter makes a new line in a multiline edit
inline constexpr std::uint32_t kBorder = 1u << 15;    // a sunken frame round a label
inline constexpr std::uint32_t kNoPrefix = 1u << 16;  // '&' in the text is shown, not a mnemonic
// A one-line label whose text, when longer than the label, ends in "..." and is whole in its
// tip and for a screen reader.
inline constexpr std::uint32_t kEndEllipsis = 1u << 19;
// A log: each new text shows its last line, and only what it adds is told to a screen reader.
inline constexpr std::uint32_t kLog = 1u << 20;
// Of a dialog: the buttons that its frame offers beside the close box.
inline constexpr std::uint32_t kMinimizeBox = 1u << 17;
inline constexpr std::uint32_t kMaximizeBox = 1u << 18;
}  // namespace style

struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct DialogSize {
  int width = 0;
  int height = 0;
};

struct FontSpec {
  std::string_view face = "MS Sans Serif";
  int pointSize = 8;
};

struct ControlTemplate {
  int id = 0;
  ControlKind kind = ControlKind::Label;
  std::string_view text;
  std::uint32_t style = 0;
  DialogRect rect;
  std::string_view className;  // for ControlKind::Custom
};

struct DialogTemplate {
  std::string_view caption;
  DialogSize size;
  FontSpec font;
  std::span<const ControlTemplate> controls;
  std::uint32_t style = 0;  // style::kMinimizeBox, style::kMaximizeBox
};

// The average character size of a dialog's font in pixels: the base of its dialog units.
struct CharSize {
  int width = 0;
  int height = 0;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A font's average character width from the width of the 52 letters of kAverageSample, rounded
// as dialog managers have always done it.
inline constexpr std::string_view kAverageSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
CharSize AverageCharSize(int sampleWidth, int lineHeight);

// The one conversion: a horizontal dialog unit is a quarter of the average character width, a
// vertical one an eighth of its height.
int HorizontalPixels(int dialogUnits, CharSize base);
int VerticalPixels(int dialogUnits, CharSize base);
PixelRect ToPixels(DialogRect rect, CharSize base);

// A control that a person can move the keyboard to: any but a label, box or picture.
bool TakesFocus(ControlKind kind);

// The label that names control `index` of `controls` for a screen reader where the control shows
// no text of its own: the one before it, as a person reads the form. None where a control that
// takes the keyboard comes between, or no label comes before; boxes and pictures are passed over.
std::optional<std::size_t> LabelBefore(std::span<const ControlTemplate> controls,
                                       std::size_t index);

// A label's text as it is heard: without the '&' that marks its letter, unless `marks` is false,
// and without its closing colon.
std::string SpokenLabel(std::string_view text, bool marks = true);

}  // namespace kavolt::platform::forms
