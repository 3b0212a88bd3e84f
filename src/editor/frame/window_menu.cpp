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

std::vector<int> WindowNumbers(std::span<const void* const> documents) {
  std::vector<int> numbers(documents.size(), 0);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const auto count = std::ranges::count(documents, documents[i]);
    if (count < 2) continue;
    numbers[i] =
        static_cast<int>(std::count(documents.begin(), documents.begin() + i + 1, documents[i]));
  }
  return numbers;
}

std::string NumberedTitle(std::string title, int number) {
  if (number > 0) title += ":" + std::to_string(number);
  return title;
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
