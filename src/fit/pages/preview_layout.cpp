#include "fit/pages/preview_layout.h"

#include <algorithm>

namespace kavolt::fit {
namespace {

bool Drawable(const PreviewSize& header) {
  return header.width > 0 && header.height > 0 && header.unitsPerInch > 0;
}

int Truncated(double value) { return static_cast<int>(value); }

}  // namespace

std::optional<PictureExtent> PicturePixels(const PreviewSize& header) {
  if (!Drawable(header)) return std::nullopt;
  const double scale = static_cast<double>(kDisplayPixelsPerInch) / header.unitsPerInch;
  return PictureExtent{Truncated(header.width * scale), Truncated(header.height * scale)};
}

std::optional<PictureExtent> FitToHeight(const PreviewSize& header, int clientHeight) {
  if (!Drawable(header) || clientHeight <= 0) return std::nullopt;
  const double aspect = static_cast<double>(header.width) / header.height;
  return PictureExtent{Truncated(aspect * clientHeight), clientHeight};
}

ScrollExtent PictureScrollRanges(PictureExtent picture, PictureExtent area, int barExtent,
                                 int charWidth, int lineHeight) {
  ScrollExtent extent;
  if (charWidth <= 0 || lineHeight <= 0) return extent;
  extent.horizontal = area.width < picture.width;
  extent.vertical = area.height < picture.height;
  const PictureExtent client{area.width - (extent.vertical ? barExtent : 0),
                             area.height - (extent.horizontal ? barExtent : 0)};
  if (extent.horizontal)
    extent.maxColumn = std::max(picture.width / charWidth - client.width / charWidth, 0);
  if (extent.vertical)
    extent.maxLine = std::max(picture.height / lineHeight - client.height / lineHeight, 0);
  extent.visibleColumns = std::max(client.width / charWidth, 0);
  extent.visibleLines = std::max(client.height / lineHeight, 0);
  return extent;
}

}  // namespace kavolt::fit
