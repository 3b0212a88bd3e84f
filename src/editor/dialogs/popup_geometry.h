// Where the popup list and its tip window go, in screen pixels.
#pragma once

namespace kavolt::editor {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

inline constexpr int kPopupMinimumWidth = 100;
inline constexpr int kTipTimerMs = 500;

// Under the anchor, a sixth of its width to the left; left of the anchor where it would cross
// the desktop's right edge, and above the anchor's line where it would cross the bottom.
ScreenPoint PlacePopup(ScreenPoint anchor, ScreenSize popup, ScreenSize desktop, int lineHeight);

// Level with the entry at the list's right edge; left of the list where it would cross the
// desktop's right edge.
ScreenPoint PlaceTip(ScreenPoint listRightEdge, ScreenSize tip, int listWidth, int desktopWidth);

// Whether the entry lies in the rows that the list shows.
bool IsEntryShown(int index, int topIndex, int listHeight, int entryHeight);

}  // namespace kavolt::editor
