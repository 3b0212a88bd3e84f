#include "editor/view/key_bindings.h"

#include "editor/commands.h"

namespace kavolt::editor {

namespace {

struct Binding {
  Key key;
  bool shift;
  bool control;
  int command;
};

// A move with shift extends the selection: the odd command after the even one.
struct MoveBinding {
  Key key;
  bool control;
  int command;
};

constexpr MoveBinding kMoves[] = {
    {Key::Left, false, kCharLeft},      {Key::Right, false, kCharRight},
    {Key::Left, true, kWordLeft},       {Key::Right, true, kWordRight},
    {Key::Up, false, kLineUp},          {Key::Down, false, kLineDown},
    {Key::PageUp, false, kPageUp},      {Key::PageDown, false, kPageDown},
    {Key::End, false, kLineEndCommand}, {Key::Home, false, kLineStart},
    {Key::Home, true, kTextStart},      {Key::End, true, kTextEnd},
};

constexpr Binding kBindings[] = {
    {Key::Up, false, true, kScrollLineUp},
    {Key::Down, false, true, kScrollLineDown},
    {Key::Enter, false, true, kNextLineStart},
    {Key::Delete, false, false, kDeleteCommand},
    {Key::Backspace, false, false, kBackspaceCommand},
    {Key::Tab, false, false, kTabCommand},
    {Key::Tab, true, false, kBackTabCommand},
    {Key::Insert, false, false, kOverwriteCommand},
    {Key::C, false, true, kCopy},
    {Key::Insert, false, true, kCopy},
    {Key::X, false, true, kCut},
    {Key::Delete, true, false, kCut},
    {Key::V, false, true, kPaste},
    {Key::Insert, true, false, kPaste},
    {Key::A, false, true, kSelectAll},
    {Key::Z, false, true, kUndo},
    {Key::Backspace, false, true, kUndo},
    {Key::Y, false, true, kRedo},
    {Key::F3, false, false, kRepeatFind},
    {Key::F3, true, false, kRepeatFindOtherWay},
    {Key::F3, false, true, kFindSelectedDown},
    {Key::F3, true, true, kFindSelectedUp},
    {Key::F2, false, true, kToggleUnnamedBookmark},
    {Key::F2, false, false, kNextUnnamedBookmark},
    {Key::F2, true, false, kPreviousUnnamedBookmark},
    {Key::F2, true, true, kClearUnnamedBookmarks},
};

bool IsDigit(Key key) { return key >= Key::Digit0 && key <= Key::Digit9; }

constexpr int kDigitCount = 10;

}  // namespace

std::optional<int> CommandForKey(KeyChord chord) {
  for (const MoveBinding& move : kMoves) {
    if (move.key == chord.key && move.control == chord.control) {
      return move.command + (chord.shift ? 1 : 0);
    }
  }
  for (const Binding& binding : kBindings) {
    if (binding.key == chord.key && binding.shift == chord.shift &&
        binding.control == chord.control) {
      return binding.command;
    }
  }
  // Control and a digit goes to a numbered bookmark; with shift it sets or clears it.
  if (IsDigit(chord.key) && chord.control) {
    const int number = static_cast<int>(chord.key) - static_cast<int>(Key::Digit0);
    return (chord.shift ? kToggleBookmark0 : kGoToBookmark0) + number;
  }
  return std::nullopt;
}

std::optional<KeyChord> KeyForCommand(int command) {
  for (const MoveBinding& move : kMoves) {
    if (command == move.command || command == move.command + 1) {
      return KeyChord{move.key, command != move.command, move.control};
    }
  }
  for (const Binding& binding : kBindings) {
    if (binding.command == command) return KeyChord{binding.key, binding.shift, binding.control};
  }
  for (const int first : {kToggleBookmark0, kGoToBookmark0}) {
    if (command >= first && command < first + kDigitCount) {
      const Key digit = static_cast<Key>(static_cast<int>(Key::Digit0) + command - first);
      return KeyChord{digit, first == kToggleBookmark0, true};
    }
  }
  return std::nullopt;
}

}  // namespace kavolt::editor
