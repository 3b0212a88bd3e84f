#include "editor/dialogs/popup_geometry.h"

namespace kavolt::editor {

ScreenPoint PlacePopup(ScreenPoint anchor, ScreenSize popup, ScreenSize desktop, int lineHeight) {
  ScreenPoint place;
  place.x =
      anchor.x + popup.width > desktop.width ? anchor.x - popup.width : anchor.x - popup.width / 6;
  place.y =
      anchor.y + popup.height > desktop.height ? anchor.y - lineHeight - popup.height : anchor.y;
  return place;
}

ScreenPoint PlaceTip(ScreenPoint listRightEdge, ScreenSize tip, int listWidth, int desktopWidth) {
  ScreenPoint place = listRightEdge;
  if (place.x + tip.width > desktopWidth) place.x -= tip.width + listWidth;
  return place;
}

bool IsEntryShown(int index, int topIndex, int listHeight, int entryHeight) {
  if (entryHeight <= 0) return false;
  return index >= topIndex && index <= topIndex + listHeight / entryHeight;
}

}  // namespace kavolt::editor
