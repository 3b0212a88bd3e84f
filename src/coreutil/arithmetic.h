// Arithmetic on the cells of datasets.
#pragma once

#include <cmath>

#include "abi/missing.h"

namespace kavolt::coreutil {

enum class Arithmetic { Add, Subtract, Multiply, Divide };

// Missing if an operand is, and where a quotient would overflow.
inline double Calculate(double a, Arithmetic operation, double b) {
  constexpr double kLargestQuotient = 1.7e308;
  if (IsMissing(a) || IsMissing(b)) return kMissingValue;
  if (operation == Arithmetic::Add) return a + b;
  if (operation == Arithmetic::Subtract) return a - b;
  if (operation == Arithmetic::Multiply) return a * b;
  const bool overflows = std::fabs(b) < 1 && std::fabs(a) >= std::fabs(b) * kLargestQuotient;
  return overflows ? kMissingValue : a / b;
}

}  // namespace kavolt::coreutil
