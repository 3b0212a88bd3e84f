// The clip of a device context, kept as regions.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/dc_state.h"
#include "platform/gfx/region.h"

namespace kavolt::gfx {

// The part of a device context that keeps the clip, as a region of pixels for each saved level.
class ShadowDC {
 public:
  // `surfaceToPixels` is for paths, and `visible` is the area in which the clip must be exact.
  ShadowDC(const Matrix& deviceToPixels, const Matrix& surfaceToPixels, const IntRect& visible)
      : deviceToPixels_(deviceToPixels), surfaceToPixels_(surfaceToPixels), visible_(visible) {}

  void SaveDC() { levels_.push_back(levels_.back()); }
  void RestoreDC(std::size_t count) { levels_.resize(levels_.size() - count); }
  void Apply(const record::Clip& clip, const CExtState& state);

  // A copy without the saved levels.
  ShadowDC Innermost() const {
    ShadowDC copy(deviceToPixels_, surfaceToPixels_, visible_);
    copy.levels_.back() = levels_.back();
    return copy;
  }

  // Where drawing is allowed. Null means everywhere, which an empty region does not.
  const std::shared_ptr<const Region>& GetClip() const { return levels_.back().effective; }

 private:
  using SharedRegion = std::shared_ptr<const Region>;

  struct Level {
    SharedRegion clip;
    SharedRegion meta;  // bounds every later clip
    SharedRegion effective;
  };

  Region AreaOf(const record::Clip& clip, const CExtState& state) const;

  Matrix deviceToPixels_;
  Matrix surfaceToPixels_;
  IntRect visible_;
  std::vector<Level> levels_{1};
};

}  // namespace kavolt::gfx
