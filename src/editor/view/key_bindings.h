// The keys that reach the view's commands.
#pragma once

#include <optional>

namespace kavolt::editor {

enum class Key {
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Delete,
  Backspace,
  Tab,
  Insert,
  Enter,
  F2,
  F3,
  A,
  C,
  V,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};

struct KeyChord {
  Key key;
  bool shift = false;
  bool control = false;
};

// The command of a key, or none when the key is text or not bound.
std::optional<int> CommandForKey(KeyChord chord);

// The first key bound to a command, for the menus to show; none when no key reaches it.
std::optional<KeyChord> KeyForCommand(int command);

}  // namespace kavolt::editor
