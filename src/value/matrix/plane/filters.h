// Filters that replace each element by a number made from the square of elements around it. They
// work in double on the real parts, and answer false, without a change, if the border is refused.
#pragma once

#include <span>

#include "value/matrix/plane/geometry.h"

namespace kavolt::value {

// The kernel is a square of doubles, and is not mirrored. Sums stop at the element type's limits.
bool KernelFilter(const PlaneView& plane, const PlaneView& kernel, BorderMode border,
                  bool normalise);

bool MedianFilter(const PlaneView& plane, int windowSize, BorderMode border);

// Of at least one value; NaN counts as the largest. The values are left in another order.
double Median(std::span<double> values);

}  // namespace kavolt::value
