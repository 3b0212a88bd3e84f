// The core's bicubic spline through a matrix's grid.
#pragma once

#include <cstdint>
#include <optional>

#include "abi/host_routines.h"
#include "value/matrix/sampling/interpolation.h"

namespace kavolt::value {

// The core's bicubic spline through a grid. It is kept for as long as it fits the grid that it is
// asked about. The operations answer 0, kUnavailable or the code of the core's routine.
class HostSpline {
 public:
  static constexpr std::int32_t kUnavailable = -7;

  HostSpline() = default;
  HostSpline(const HostSpline&) = delete;
  HostSpline& operator=(const HostSpline&) = delete;
  ~HostSpline() { Release(); }

  std::int32_t PrepareSpline(const Grid& grid);
  std::int32_t EvaluateSpline(Point point, double& value) const;

 private:
  // Anybody may write to the core's cells unannounced, so only a copy can tell that they changed.
  struct Source {
    CBuffer2D plane;
    abi::MatrixCoordinates box;
  };

  void Release();

  std::optional<Source> source_;
  abi::SplineState state_;
};

}  // namespace kavolt::value
