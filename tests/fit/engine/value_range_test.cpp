#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "fit/engine/state/fit_data.h"

namespace kavolt::fit {
namespace {

// A variable's range as a scan of its rows in their order finds it, one value at a time.
ValueRange RowByRow(const std::vector<double>& values) {
  ValueRange range;
  for (const double x : values) {
    if (IsMissing(x)) continue;
    if (IsMissing(range.begin) || x < range.begin) range.begin = x;
    if (IsMissing(range.end) || x > range.end) range.end = x;
  }
  return range;
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The values in memory give the bits of the scan row by row, whatever lane of the vector a value
// falls in: a NaN first holds both ends, a later NaN and the missing values change nothing, and
// where an end is zero, it is the first zero met, of whichever sign.
TEST(ValueRange, ValuesInMemoryGiveTheBitsOfTheScanRowByRow) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kMissing = kMissingValue;
  const std::vector<std::vector<double>> cases = {
      {},
      {kMissing, kMissing, kMissing, kMissing, kMissing},
      {kMissing, 4, 2, 8, kMissing, 1, 9, 3, 5, 7, 6},
      {kNan, 1, 2, 3, 4, 5, 6},
      {kMissing, kMissing, kNan, -1, 2},
      {3, kNan, 1, 2, kNan, 8, kNan, 0.5, 9},
      {5, 1, 0.0, -0.0, 2, 0.0, 3, 4},
      {5, 1, -0.0, 0.0, 2, 0.0, 3, 4},
      {-5, -1, -0.0, 0.0, -2, -0.0, -3, -4, -7},
      {-5, -1, 0.0, -0.0, -2, -0.0, -3, -4, -7},
      {kMissing, 0.0, 1, 2, 3, -0.0, 4, 5, 6},
      {-kInfinity, 1, kInfinity, 2, 3, 4, 5},
      {1e-300, kMissing, -1e-300, 1e300, -1e300, 2, 3, 4},
  };
  for (const std::vector<double>& values : cases) {
    const ValueRange expected = RowByRow(values);
    const ValueRange scanned = ScanValueRange(values);
    EXPECT_EQ(Bits(scanned.begin), Bits(expected.begin)) << values.size();
    EXPECT_EQ(Bits(scanned.end), Bits(expected.end)) << values.size();
  }
  // Long runs of few distinct values, with missing ones, NaNs and zeros of both signs among them.
  std::mt19937 random(5);
  const double choices[] = {kMissing, kNan, 0.0, -0.0, 1, -1, 2.5, -2.5};
  std::uniform_int_distribution<int> pick(0, std::size(choices) - 1);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<double> values(1 + trial % 37);
    for (double& value : values) value = choices[pick(random)];
    const ValueRange expected = RowByRow(values);
    const ValueRange scanned = ScanValueRange(values);
    EXPECT_EQ(Bits(scanned.begin), Bits(expected.begin)) << trial;
    EXPECT_EQ(Bits(scanned.end), Bits(expected.end)) << trial;
  }
}

}  // namespace
}  // namespace kavolt::fit
