// Arithmetic with the missing value, and comparison within a tolerance.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "abi/missing.h"
#include "value/module.h"

namespace kavolt::value {

// The magnitude at which a guarded result overflows, and what takes its place then.
template <class T>
inline constexpr T kOverflowLimit = std::numeric_limits<T>::max();
template <>
inline constexpr double kOverflowLimit<double> = 1.7e308;
template <class T>
inline constexpr T kOverflowResult = kOverflowLimit<T>;
template <>
inline constexpr double kOverflowResult<double> = kMissingValue;

template <std::floating_point T>
T GuardedMultiply(T a, T x) {
  const bool overflows = std::abs(a) >= 1 && std::abs(x) >= std::abs(kOverflowLimit<T> / a);
  return overflows ? kOverflowResult<T> : a * x;
}

// A zero divisor overflows too.
template <std::floating_point T>
T GuardedDivide(T a, T x) {
  const bool overflows = std::abs(x) < 1 && std::abs(x) * kOverflowLimit<T> <= std::abs(a);
  return overflows ? kOverflowResult<T> : a / x;
}

// Missing when an operand is, or when the power is no finite real number.
double PowerOrMissing(double x, double y);

constexpr double NegateOrMissing(double x) { return IsMissing(x) ? x : -x; }

constexpr bool HasMissingPart(Complex z) { return IsMissing(z.re) || IsMissing(z.im); }
constexpr Complex Conjugate(Complex z) { return {z.re, NegateOrMissing(z.im)}; }
inline double Magnitude(Complex z) {
  return HasMissingPart(z) ? kMissingValue : std::hypot(z.re, z.im);
}
inline double Phase(Complex z) {
  return HasMissingPart(z) ? kMissingValue : std::atan2(z.im, z.re);
}

// Equal but for the rounding errors of a few operations.
bool TolerantlyEqual(double a, double b);

inline bool EqualWithin(double a, double b, double tolerance) {
  return a == b || std::abs(a - b) <= tolerance;
}

struct BracketOptions {
  bool upper = false;  // the edge after x in place of the one before it
  bool clamp = false;  // an x from the last edge on has that edge before it
};

// The last of the rising edges that x has reached, within the tolerance; -1 if x has no bracket.
std::int32_t FindBracketIndex(std::span<const double> edges, double x, BracketOptions options = {});

}  // namespace kavolt::value
