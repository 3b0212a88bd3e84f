// Regions, sets of pixels.
#pragma once

#include <pixman.h>

#include <span>
#include <vector>

#include "platform/gfx/path.h"
#include "platform/gfx/records.h"

namespace kavolt::gfx {

// A set of pixels.
class Region {
 public:
  // Nothing lies further than this from the origin, so that sums of coordinates are safe.
  static constexpr std::int32_t kLimit = 1 << 29;
  static constexpr IntRect kEverything{-kLimit, -kLimit, kLimit, kLimit};

  explicit Region(std::span<const IntRect> rects);
  explicit Region(const IntRect& rect = {}) : Region(std::span(&rect, 1)) {}
  Region(const Region& other);
  Region& operator=(Region other);
  ~Region() { pixman_region32_fini(&region_); }

  // The pixels whose centres are inside the path, once its points are rounded to pixel corners.
  // Slanted edges are followed row by row only within the rows of `detail`.
  static Region FromPath(const CPathList& path, const Matrix& toPixels, FillRule rule,
                         const IntRect& detail);

  Region Combined(const Region& other, CombineMode mode) const;
  Region Moved(IntPoint offset) const;

  // They do not overlap, and are ordered by rows.
  std::vector<IntRect> Rects() const;
  IntRect Bounds() const;

 private:
  mutable pixman_region32_t region_;  // pixman takes no constant regions
};

}  // namespace kavolt::gfx
