// Masks that say how much of each pixel a shape covers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/objects.h"
#include "platform/gfx/path.h"

namespace kavolt::gfx {

class Coverage {
 public:
  static constexpr std::uint8_t kFull = 255;

  // Covers nothing at first.
  explicit Coverage(const IntRect& area);

  // Paths are in pixels, and only `limit` is of interest. Unless it is smooth, a pixel is covered
  // wholly or not at all, as the raster operations need it.
  static Coverage OfFill(const CPathList& path, FillRule rule, bool smooth, const IntRect& limit);
  static Coverage OfStroke(const CPathList& path, const CPenObject& pen, double miterLimit,
                           const Matrix& logicalToPixels, const IntRect& limit);

  const IntRect& Area() const { return area_; }
  std::uint8_t At(IntPoint pixel) const { return values_[Offset(pixel)]; }
  void Cover(IntPoint pixel) { values_[Offset(pixel)] = kFull; }

 private:
  class Painter;

  std::size_t Offset(IntPoint pixel) const {
    return std::size_t(pixel.y - area_.top) * stride_ + (pixel.x - area_.left);
  }

  IntRect area_;
  int stride_;
  std::vector<std::uint8_t> values_;
};

}  // namespace kavolt::gfx
