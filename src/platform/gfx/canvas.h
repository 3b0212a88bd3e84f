// The canvas that the raster player paints on, its inks, and the colours of bitmaps.
#pragma once

#include <optional>
#include <vector>

#include "platform/gfx/coverage.h"
#include "platform/gfx/dc_state.h"
#include "platform/gfx/region.h"

namespace kavolt::gfx {

// The colour of a bitmap's pixel. An index beyond the palette gives its last colour.
inline Color ColorAt(const Bitmap& bitmap, const std::vector<Color>& palette, IntPoint at) {
  const std::size_t sample = bitmap.Sample(at);
  return palette.empty() ? sample : palette[std::min(sample, palette.size() - 1)];
}

// What a brush puts on each pixel.
class Ink {
 public:
  explicit Ink(Color color) : brush_{.color = color} {}
  Ink(const CBrushObject* brush, const CExtState& state);

  // None where the brush leaves the pixel alone.
  std::optional<Color> At(IntPoint pixel) const;

 private:
  CBrushObject brush_;
  IntPoint origin_;
  std::optional<Color> betweenLines_;
  std::vector<Color> palette_;
};

// True-colour pixels, white at first.
class Canvas {
 public:
  static constexpr std::int32_t kMaxSide = 32767;

  explicit Canvas(IntPoint size)
      : bounds_{0, 0, size.x, size.y}, pixels_(std::size_t(size.x) * size.y, kWhite) {}

  const IntRect& Bounds() const { return bounds_; }
  Color At(IntPoint pixel) const { return pixels_[Offset(pixel)]; }

  // Calls change(IntPoint, Color&) for the pixels of `area` that the clip, if any, lets through.
  void ForEachPixel(const IntRect& area, const Region* clip, auto&& change) {
    for (const IntRect& rect : VisibleParts(area, clip)) {
      for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        Color* row = &pixels_[Offset({0, y})];
        for (std::int32_t x = rect.left; x < rect.right; ++x) change(IntPoint{x, y}, row[x]);
      }
    }
  }

  void Paint(const Coverage& mask, const Region* clip, const Ink& ink, Rop3 rop);

  // The pixels that can be reached from `start` within the clip, going only over those that have
  // the colour or, if `ofColor` is false, only over those that do not.
  Coverage Flood(IntPoint start, Color color, bool ofColor, const Region* clip);

  // `area` is within the bounds and not empty.
  Bitmap Cut(const IntRect& area) const;

 private:
  std::size_t Offset(IntPoint pixel) const {
    return std::size_t(pixel.y) * bounds_.right + pixel.x;
  }
  std::vector<IntRect> VisibleParts(const IntRect& area, const Region* clip) const;

  IntRect bounds_;
  std::vector<Color> pixels_;
};

}  // namespace kavolt::gfx
