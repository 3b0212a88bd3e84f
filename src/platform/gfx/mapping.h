// The mapping of logical units to device pixels.
#pragma once

#include "platform/gfx/records.h"

namespace kavolt::gfx {

// How logical units become device pixels: the world transform, then window onto viewport. The
// isotropic mode does not correct the aspect ratio.
class Mapping {
 public:
  void SetMapMode(std::uint32_t mode, Point pixelsPerMillimetre);
  void SetWindowOrg(Point origin) { window_.origin = origin; }
  void SetViewportOrg(Point origin) { viewport_.origin = origin; }

  // These need one of the two scalable modes, and refuse an extent of zero.
  void SetWindowExt(Point extent) { SetExtent(window_, extent); }
  void SetViewportExt(Point extent) { SetExtent(viewport_, extent); }
  void ScaleWindowExt(Point factors) { ScaleExtent(window_, factors); }
  void ScaleViewportExt(Point factors) { ScaleExtent(viewport_, factors); }

  void ModifyWorldTransform(const record::WorldTransform& change);

  bool IsYAxisDown() const { return (window_.extent.y < 0) == (viewport_.extent.y < 0); }
  Matrix LogicalToDevice() const;

 private:
  static constexpr std::uint32_t kText = 1;
  static constexpr std::uint32_t kFirstMetric = 2;
  static constexpr std::uint32_t kIsotropic = 7;
  static constexpr std::uint32_t kAnisotropic = 8;

  struct View {
    Point origin;
    Point extent{1, 1};
    bool extentSet = false;
  };

  void SetExtent(View& view, Point extent) const;
  void ScaleExtent(View& view, Point factors) const;

  std::uint32_t mode_ = kText;
  View window_;
  View viewport_;
  Matrix world_;
};

}  // namespace kavolt::gfx
