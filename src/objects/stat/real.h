// Real, the extended precision of the statistics, and its undefined value.
#pragma once

#include <cmath>
#include <limits>

#include "abi/missing.h"

namespace kavolt::stat {

// Sums and matrices carry eleven bits more than the data. While a result is being worked out, NaN
// stands for the missing value, so that whatever depends on a missing number is missing too.
using Real = long double;

inline constexpr Real kUndefined = std::numeric_limits<Real>::quiet_NaN();

inline Real FromCell(double value) { return IsMissing(value) ? kUndefined : value; }

inline double ToCell(Real value) {
  return std::fabs(value) <= std::numeric_limits<double>::max() ? static_cast<double>(value)
                                                                : kMissingValue;
}

constexpr Real Square(Real value) { return value * value; }

}  // namespace kavolt::stat
