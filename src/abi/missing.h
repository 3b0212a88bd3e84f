// The missing value that marks a data point with none.
#pragma once

namespace kavolt {

// Marks a missing data point, in memory and in stored files. Unlike NaN it equals itself.
inline constexpr double kMissingValue = -1.23456789e-300;

constexpr bool IsMissing(double value) { return value == kMissingValue; }

}  // namespace kavolt
