// Conversions from double to integer that are defined for every input.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

namespace kavolt::platform {

// Truncates toward zero and stops at the limits of T. NaN gives 0.
template <std::integral T>
constexpr T SaturateTo(double value) {
  using Limits = std::numeric_limits<T>;
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  return value == value ? static_cast<T>(value) : T{0};
}

// Truncates toward zero to 64 bits and keeps the low bits of that. What does not fit in 64 bits,
// and NaN, count as the lowest 64-bit integer.
template <std::integral T>
constexpr T WrapTo(double value) {
  constexpr double kLimit = 0x1p63;
  const bool fits = value >= -kLimit && value < kLimit;
  return static_cast<T>(fits ? static_cast<std::int64_t>(value)
                             : std::numeric_limits<std::int64_t>::min());
}

}  // namespace kavolt::platform
