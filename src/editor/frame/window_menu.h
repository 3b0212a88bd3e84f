// The Window menu: its commands, the list of open windows at its end, and the tiling of the
// windows.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "editor/commands.h"

namespace kavolt::editor {

// At most nine windows are listed; with more, the list ends in the windows dialog's item.
inline constexpr int kMostListedWindows = 9;

struct WindowItem {
  int id;
  std::string text;
};

// The items for windows of these titles, top window first.
std::vector<WindowItem> WindowListItems(std::span<const std::string> titles);

// The numbers that tell apart the windows of one document, for windows given in the order they
// were opened by their document's key: 1, 2, ... where a document has several, else 0.
std::vector<int> WindowNumbers(std::span<const void* const> documents);
// A window's title: its document's, followed by ":" and the window's number when it has one.
std::string NumberedTitle(std::string title, int number);

struct TileRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Places `count` windows over an area of the size, each row (or column) of equal size: one above
// another when `stacked`, else side by side. The last one takes what the division leaves.
std::vector<TileRect> TileRects(int count, int width, int height, bool stacked);

}  // namespace kavolt::editor
