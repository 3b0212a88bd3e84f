#include "platform/gfx/mapping.h"

namespace kavolt::gfx {

void Mapping::SetMapMode(std::uint32_t mode, Point pixelsPerMillimetre) {
  // 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch and twips.
  constexpr double kUnitsPerMillimetre[] = {10, 100, 100 / kMillimetresPerInch,
                                            1000 / kMillimetresPerInch, 1440 / kMillimetresPerInch};
  if (mode == mode_) return;
  mode_ = mode >= kText && mode <= kAnisotropic ? mode : kText;
  window_ = {window_.origin};
  viewport_ = {viewport_.origin};
  if (mode_ >= kFirstMetric && mode_ < kIsotropic) {
    window_.extent = Point{1, 1} * kUnitsPerMillimetre[mode_ - kFirstMetric];
    viewport_.extent = {pixelsPerMillimetre.x, -pixelsPerMillimetre.y};
  }
}

void Mapping::SetExtent(View& view, Point extent) const {
  if (mode_ < kIsotropic || !std::isnormal(extent.x) || !std::isnormal(extent.y)) return;
  view.extent = extent;
  view.extentSet = true;
}

void Mapping::ScaleExtent(View& view, Point factors) const {
  if (view.extentSet) SetExtent(view, {view.extent.x * factors.x, view.extent.y * factors.y});
}

void Mapping::ModifyWorldTransform(const record::WorldTransform& change) {
  using Mode = record::WorldTransform::Mode;
  switch (change.mode) {
    case Mode::Identity:
      world_ = {};
      break;
    case Mode::LeftMultiply:
      world_ = change.matrix.Multiply(world_);
      break;
    case Mode::RightMultiply:
      world_ = world_.Multiply(change.matrix);
      break;
    case Mode::Set:
      world_ = change.matrix.Multiply({});
      break;
  }
}

Matrix Mapping::LogicalToDevice() const {
  return world_.Multiply(Matrix::Translation(window_.origin * -1))
      .Multiply({viewport_.extent.x / window_.extent.x, 0, 0, viewport_.extent.y / window_.extent.y,
                 viewport_.origin.x, viewport_.origin.y});
}

}  // namespace kavolt::gfx
