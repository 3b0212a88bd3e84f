#include "value/matrix/sampling/host_spline.h"

#include <cstring>
#include <vector>

#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/geometry.h"
#include "value/module.h"

namespace kavolt::value {
namespace {

std::vector<double> KnotsOf(const Axis& axis) {
  std::vector<double> knots(axis.count);
  for (int i = 0; i < axis.count; ++i) knots[i] = axis.CoordinateOf(i);
  return knots;
}

bool AreIdentical(const PlaneView& a, const PlaneView& b) {
  return a.shape == b.shape && std::memcmp(a.data, b.data, a.Bytes().size()) == 0;
}

}  // namespace

std::int32_t HostSpline::PrepareSpline(const Grid& grid) {
  const abi::MatrixCoordinates box{grid.x.from, grid.y.from, grid.x.to, grid.y.to};
  if (source_ && source_->box == box && AreIdentical(source_->plane, grid.plane))
    return abi::kRoutineDone;
  Release();

  const auto setUp = GetHostRoutine(abi::kSplineSetup);
  if (setUp == nullptr) return kUnavailable;
  const CBuffer2D z = Transposed(PlaneAs(grid.plane, type::kDouble).View());
  const std::int32_t status =
      setUp(grid.x.count, grid.y.count, KnotsOf(grid.x).data(), KnotsOf(grid.y).data(),
            z.View().Elements<double>().data(), &state_);
  if (status == abi::kRoutineDone) source_ = Source{CBuffer2D(grid.plane), box};
  return status;
}

std::int32_t HostSpline::EvaluateSpline(Point point, double& value) const {
  const auto evaluate = GetHostRoutine(abi::kSplineEvaluate);
  return evaluate != nullptr ? evaluate(1, &point.x, &point.y, &value, &state_) : kUnavailable;
}

void HostSpline::Release() {
  for (double* block : {state_.xs, state_.ys, state_.nodes}) {
    if (block == nullptr) continue;
    if (const auto release = GetHostRoutine(abi::kReleaseBlock)) release(block);
  }
  state_ = {};
  source_.reset();
}

}  // namespace kavolt::value
