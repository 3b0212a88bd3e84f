#include "editor/frame/window_menu.h"

#include <algorithm>

namespace kavolt::editor {

std::vector<WindowItem> WindowListItems(std::span<const std::string> titles) {
  std::vector<WindowItem> items;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (number > kMostListedWindows) {
      items.push_back({kMoreWindows, "&More Windows..."});
      break;
    }
    items.push_back(
        {kFirstWindowItem + number - 1, "&" + std::to_string(number) + " " + titles[i]});
  }
  return items;
}

std::vector<TileRect> TileRects(int count, int width, int height, bool stacked) {
  std::vector<TileRect> rects;
  if (count <= 0) return rects;
  const int extent = stacked ? height : width;
  const int share = std::max(extent / count, 1);
  for (int i = 0; i < count; ++i) {
    const int start = std::min(i * share, std::max(extent - 1, 0));
    const int size = i == count - 1 ? std::max(extent - start, 1) : share;
    rects.push_back(stacked ? TileRect{0, start, width, size} : TileRect{start, 0, size, height});
  }
  return rects;
}

}  // namespace kavolt::editor
