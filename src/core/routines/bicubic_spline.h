// The bicubic spline through a rectangular grid of values; see abi/host_routines.h. Its ends are
// "not a knot", so it reproduces every polynomial of at most third degree in each coordinate.
#pragma once

#include <cstdint>

#include "abi/host_routines.h"

namespace kavolt::core {

std::int32_t SetUpSpline(std::int32_t columns, std::int32_t rows, const double* xs,
                         const double* ys, const double* z, abi::SplineState* state);

std::int32_t EvaluateSpline(std::int32_t count, const double* xs, const double* ys, double* values,
                            const abi::SplineState* state);

}  // namespace kavolt::core
