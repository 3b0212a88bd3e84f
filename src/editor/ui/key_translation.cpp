#include "editor/ui/key_translation.h"

#include <array>

namespace kavolt::editor::ui {
namespace {

struct KeyName {
  int qt;
  Key key;
};

constexpr KeyName kKeyNames[] = {
    {Qt::Key_Left, Key::Left},     {Qt::Key_Right, Key::Right},
    {Qt::Key_Up, Key::Up},         {Qt::Key_Down, Key::Down},
    {Qt::Key_Home, Key::Home},     {Qt::Key_End, Key::End},
    {Qt::Key_PageUp, Key::PageUp}, {Qt::Key_PageDown, Key::PageDown},
    {Qt::Key_Delete, Key::Delete}, {Qt::Key_Backspace, Key::Backspace},
    {Qt::Key_Tab, Key::Tab},       {Qt::Key_Insert, Key::Insert},
    {Qt::Key_Return, Key::Enter},  {Qt::Key_Enter, Key::Enter},
    {Qt::Key_F2, Key::F2},         {Qt::Key_F3, Key::F3},
    {Qt::Key_A, Key::A},           {Qt::Key_C, Key::C},
    {Qt::Key_V, Key::V},           {Qt::Key_X, Key::X},
    {Qt::Key_Y, Key::Y},           {Qt::Key_Z, Key::Z},
    {Qt::Key_0, Key::Digit0},      {Qt::Key_1, Key::Digit1},
    {Qt::Key_2, Key::Digit2},      {Qt::Key_3, Key::Digit3},
    {Qt::Key_4, Key::Digit4},      {Qt::Key_5, Key::Digit5},
    {Qt::Key_6, Key::Digit6},      {Qt::Key_7, Key::Digit7},
    {Qt::Key_8, Key::Digit8},      {Qt::Key_9, Key::Digit9},
};

// With Shift held, a window system names a digit key by the sign printed above it; the signs of
// the common layout bring the digit back, so that Ctrl+Shift+3 is the key 3 with Shift.
constexpr std::array<int, 10> kShiftedDigits = {
    Qt::Key_ParenRight, Qt::Key_Exclam,    Qt::Key_At,          Qt::Key_NumberSign,
    Qt::Key_Dollar,     Qt::Key_Percent,   Qt::Key_AsciiCircum, Qt::Key_Ampersand,
    Qt::Key_Asterisk,   Qt::Key_ParenLeft,
};

std::optional<Key> KeyOf(int qtKey) {
  for (const KeyName& name : kKeyNames) {
    if (name.qt == qtKey) return name.key;
  }
  for (std::size_t digit = 0; digit < kShiftedDigits.size(); ++digit) {
    if (kShiftedDigits[digit] == qtKey) {
      return static_cast<Key>(static_cast<int>(Key::Digit0) + static_cast<int>(digit));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyChord> ChordOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const bool control = (modifiers & Qt::ControlModifier) != 0;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  // Shift+Tab comes as a key of its own.
  if (event.key() == Qt::Key_Backtab) return KeyChord{Key::Tab, true, control};
  const std::optional<Key> key = KeyOf(event.key());
  if (!key) return std::nullopt;
  return KeyChord{*key, shift, control};
}

QKeySequence SequenceOf(KeyChord chord) {
  for (const KeyName& name : kKeyNames) {
    if (name.key != chord.key) continue;
    const Qt::KeyboardModifiers modifiers = (chord.shift ? Qt::ShiftModifier : Qt::NoModifier) |
                                            (chord.control ? Qt::ControlModifier : Qt::NoModifier);
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(name.qt)));
  }
  return {};
}

}  // namespace kavolt::editor::ui
