// The command numbers that keys, menus and tool bars send to a text view.
#pragma once

#include <cstdint>

namespace kavolt::editor {

enum Command : std::int32_t {
  // Editing.
  kDeleteCommand = 37000,
  kBackspaceCommand = 37001,
  kTabCommand = 37003,
  kBackTabCommand = 37004,
  kOverwriteCommand = 37005,
  // Navigation: the even number moves, the odd one extends the selection.
  kCharLeft = 37100,
  kCharRight = 37102,
  kWordLeft = 37104,
  kWordRight = 37106,
  kLineUp = 37108,
  kLineDown = 37110,
  kScrollLineUp = 37112,
  kScrollLineDown = 37113,
  kPageUp = 37114,
  kPageDown = 37116,
  kLineEndCommand = 37118,
  kLineStart = 37120,
  kTextStart = 37122,
  kTextEnd = 37124,
  kRepeatFindOtherWay = 37126,
  // Bookmarks.
  kToggleBookmark0 = 37200,
  kGoToBookmark0 = 37210,
  kClearBookmarks = 37220,
  kToggleUnnamedBookmark = 37223,
  kNextUnnamedBookmark = 37224,
  kPreviousUnnamedBookmark = 37225,
  kClearUnnamedBookmarks = 37226,
  // Quick find and the next line.
  kFindSelectedDown = 37233,
  kFindSelectedUp = 37234,
  kNextLineStart = 37235,
  // Indicators and the standard commands.
  kLineEndIndicator = 37902,
  kReadOnlyIndicator = 37901,
  kAlwaysOffIndicator = 37900,
  kCut = 57635,
  kCopy = 57634,
  kPaste = 57637,
  kRepeatFind = 57640,
  kSelectAll = 57642,
  kUndo = 57643,
  kRedo = 57644,
  kPositionIndicator = 59136,
  kOverwriteIndicator = 59140,
};

}  // namespace kavolt::editor
