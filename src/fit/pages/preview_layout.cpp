#include "fit/pages/preview_layout.h"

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

ScrollExtent PictureScrollRanges(PictureExtent picture, PictureExtent client, int charWidth,
                                 int lineHeight) {
  ScrollExtent extent;
  extent.horizontal = client.width < picture.width;
  extent.vertical = client.height < picture.height;
  if (charWidth > 0 && extent.horizontal)
    extent.maxColumn = picture.width / charWidth - client.width / charWidth;
  if (lineHeight > 0 && extent.vertical)
    extent.maxLine = picture.height / lineHeight - client.height / lineHeight;
  return extent;
}

}  // namespace kavolt::fit
