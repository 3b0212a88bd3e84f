#include "fit/engine/numerics/block_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "abi/missing.h"

namespace kavolt::fit {
namespace {

// Unweighted points of a pass: y on a large common offset, whose digits the sums must keep, and a
// column of derivatives for each parameter.
struct Points {
  Points(int count, int columnCount) : derivatives(columnCount) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (int i = 0; i < count; ++i) {
      y.push_back(1e6 + noise(random));
      fitted.push_back(1e6 + noise(random) * 1e-3);
      for (Vector& column : derivatives) column.push_back(noise(random) * (1 + i % 5));
    }
    for (const Vector& column : derivatives) columns.push_back(column.data());
  }

  Vector y, fitted;
  std::vector<Vector> derivatives;
  std::vector<const double*> columns;
};

struct Sums {
  explicit Sums(std::span<const int> columns) : normal(columns) {}

  SquareSums squares;
  Spread spread;
  NormalSums normal;
};

// As a pass adds a block: the derivatives tested, then the squares, then the rest.
bool AddByBlock(const Points& points, std::size_t first, int count, Sums& sums) {
  PointBlock block(static_cast<int>(points.columns.size()));
  block.AddRun(points.y.data(), points.fitted.data(), points.columns.data(), first, count);
  if (sums.normal.FirstOverflow(block) != count || sums.squares.Add(block, count) != count) {
    return false;
  }
  sums.normal.Add(block);
  sums.spread.Add(block);
  return true;
}

bool AddDirectly(const Points& points, std::size_t first, int count, Sums& sums) {
  std::vector<const double*> columns;
  for (const double* column : points.columns) columns.push_back(column + first);
  PassSums direct(sums.squares, sums.spread, sums.normal);
  return direct.AddUnweighted(points.y.data() + first, points.fitted.data() + first, columns.data(),
                              count);
}

void ExpectSameBits(const Sums& byBlocks, const Sums& direct, int columnCount) {
  EXPECT_EQ(direct.squares.Residuals(), byBlocks.squares.Residuals());
  EXPECT_EQ(direct.squares.Sizes(), byBlocks.squares.Sizes());
  EXPECT_EQ(direct.squares.Points(), byBlocks.squares.Points());
  EXPECT_EQ(direct.spread.Value(), byBlocks.spread.Value());
  Matrix alphaByBlocks(columnCount, columnCount), alpha(columnCount, columnCount);
  Vector betaByBlocks(columnCount), beta(columnCount);
  byBlocks.normal.AddTo(alphaByBlocks, betaByBlocks);
  direct.normal.AddTo(alpha, beta);
  EXPECT_EQ(beta, betaByBlocks);
  for (int k = 0; k < columnCount; ++k) {
    for (int l = 0; l < columnCount; ++l) EXPECT_EQ(alpha(k, l), alphaByBlocks(k, l)) << k << l;
  }
}

TEST(PassSums, RunsStraightFromTheirArraysSumAsBlocksDoToTheLastBit) {
  // Runs of a whole block, and shorter ones, one after another.
  constexpr int kRuns[] = {kBlockPoints, kBlockPoints, 100, 1, kBlockPoints, 37};
  for (const int columnCount : {0, 1, 2, 3, 4, 5, 8}) {
    SCOPED_TRACE(columnCount);
    const Points points(1000, columnCount);
    std::vector<int> columns(columnCount);
    for (int k = 0; k < columnCount; ++k) columns[k] = columnCount - 1 - k;
    Sums byBlocks(columns), direct(columns);
    std::size_t first = 0;
    for (const int count : kRuns) {
      ASSERT_TRUE(AddByBlock(points, first, count, byBlocks));
      ASSERT_TRUE(AddDirectly(points, first, count, direct));
      first += count;
    }
    ExpectSameBits(byBlocks, direct, columnCount);
  }
}

// Over several segments, the sums come out the same whether the points go by blocks, straight from
// their arrays in runs that a segment's end cuts, or a segment at a time, each summed on its own.
TEST(PassSums, SegmentsSummedApartAddUpAsOnePassDoes) {
  constexpr int kPoints = 3 * kSegmentPoints + 123;
  for (const int columnCount : {0, 2, 4, 5}) {
    SCOPED_TRACE(columnCount);
    const Points points(kPoints, columnCount);
    std::vector<int> columns(columnCount);
    for (int k = 0; k < columnCount; ++k) columns[k] = k;
    Sums byBlocks(columns), direct(columns), bySegments(columns);
    for (int first = 0; first < kPoints; first += kBlockPoints) {
      ASSERT_TRUE(AddByBlock(points, first, std::min(kBlockPoints, kPoints - first), byBlocks));
    }
    // Runs of 100 points, which the ends of the segments cut.
    for (int first = 0; first < kPoints; first += 100) {
      ASSERT_TRUE(AddDirectly(points, first, std::min(100, kPoints - first), direct));
    }
    for (int first = 0; first < kPoints; first += kSegmentPoints) {
      Sums segment(columns);
      segment.spread = Spread(points.y[0]);
      for (int run = first; run < std::min(first + kSegmentPoints, kPoints); run += kBlockPoints) {
        ASSERT_TRUE(AddDirectly(points, run, std::min(kBlockPoints, kPoints - run), segment));
      }
      ASSERT_TRUE(bySegments.squares.AddSegment(segment.squares));
      bySegments.spread.AddSegment(segment.spread);
      bySegments.normal.AddSegment(segment.normal);
    }
    ExpectSameBits(byBlocks, direct, columnCount);
    ExpectSameBits(byBlocks, bySegments, columnCount);
    EXPECT_EQ(byBlocks.squares.Points(), kPoints);
  }
}

// A run whose points would end the sums adds nothing; nor does one with a fitted value or a
// derivative that is missing, which a pass may hand the sums unchecked, though a block takes it.
TEST(PassSums, ARunThatWouldEndTheSumsOrIsMissingValuesAddsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr int kCount = 40;
  struct Case {
    const char* what;
    double fitted, derivative;
    bool endsBlocks = true;
  } const kCases[] = {
      {"a fitted value too large to square", 1e154, 1},
      {"a derivative too large to square", 1, -1e154},
      {"a derivative that is not a number", 1, nan},
      {"a sum of sizes that overflows", 1e153, 1},
      {"a fitted value that is missing", kMissingValue, 1, false},
      {"a derivative that is missing", 1, kMissingValue, false},
  };
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.what);
    Points points(kCount, 2);
    points.fitted[3] = each.fitted;
    points.derivatives[1][6] = each.derivative;
    // The sizes of a few moderate points add up beyond the largest sum.
    if (each.fitted == 1e153) std::fill(points.fitted.begin(), points.fitted.end(), each.fitted);
    const std::vector<int> columns = {0, 1};
    Sums byBlocks(columns), direct(columns);
    EXPECT_EQ(AddByBlock(points, 0, kCount, byBlocks), !each.endsBlocks);
    EXPECT_FALSE(AddDirectly(points, 0, kCount, direct));
    EXPECT_EQ(direct.squares.Points(), 0);
    EXPECT_EQ(direct.squares.Residuals(), 0);
    EXPECT_EQ(direct.spread.Value(), 0);
  }
}

// Several sums whose runs are added together come out as each run added alone, block after block
// to the end of a segment, whatever the others do: a run that would end its sums adds nothing to
// them, a sums without a run keeps its own, and runs of different lengths go one at a time.
TEST(PassSums, SumsAddedSideBySideComeOutAsEachAlone) {
  const double huge = 1e154;
  struct Case {
    const char* what;
    int columnCount;
    std::vector<int> counts;  // of each sums' runs
    int tooLarge = -1;        // the sums whose fourth run would end them
    bool squaresAlone = false;
  } const kCases[] = {
      {"four sums", 4, {kBlockPoints, kBlockPoints, kBlockPoints, kBlockPoints}},
      {"four sums of squares alone",
       0,
       {kBlockPoints, kBlockPoints, kBlockPoints, kBlockPoints},
       -1,
       true},
      {"sums of squares alone, one of them ended", 0, {kBlockPoints, 0, kBlockPoints}, 2, true},
      {"normal sums of no column", 0, {kBlockPoints, kBlockPoints, kBlockPoints}},
      {"two sums of one column", 1, {kBlockPoints, kBlockPoints}},
      {"three sums of three columns", 3, {kBlockPoints, 0, kBlockPoints}},
      {"a run that ends its sums", 2, {kBlockPoints, kBlockPoints, kBlockPoints}, 1},
      {"runs of different lengths", 4, {kBlockPoints, 100, kBlockPoints, 0}},
      {"columns that go one at a time", 5, {kBlockPoints, kBlockPoints}},
  };
  constexpr int kRuns = kSegmentPoints / kBlockPoints;
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.what);
    std::vector<int> columns(each.columnCount);
    for (int k = 0; k < each.columnCount; ++k) columns[k] = k;
    std::vector<Points> points;
    std::vector<Sums> alone, together;
    std::vector<PassSums> sums;
    for (std::size_t i = 0; i < each.counts.size(); ++i) {
      points.emplace_back(kSegmentPoints, each.columnCount);
      // Each sums' points apart from the others'.
      for (double& y : points.back().y) y += static_cast<double>(i);
      if (static_cast<int>(i) == each.tooLarge) points.back().fitted[3 * kBlockPoints + 5] = huge;
      alone.emplace_back(columns);
      together.emplace_back(columns);
    }
    for (Sums& these : together) {
      if (each.squaresAlone) {
        sums.emplace_back(these.squares);
      } else {
        sums.emplace_back(these.squares, these.spread, these.normal);
      }
    }
    std::vector<std::vector<const double*>> runColumns(each.counts.size());
    for (int run = 0; run < kRuns; ++run) {
      std::vector<PassSums::Run> runs;
      for (std::size_t i = 0; i < each.counts.size(); ++i) {
        const std::size_t first = std::size_t(run) * kBlockPoints;
        const Points& these = points[i];
        runColumns[i].clear();
        for (const double* column : these.columns) runColumns[i].push_back(column + first);
        const int count = each.counts[i] * (run + 1) <= kSegmentPoints ? each.counts[i] : 0;
        runs.push_back(
            {these.y.data() + first, these.fitted.data() + first, runColumns[i].data(), count});
        const bool ends = static_cast<int>(i) == each.tooLarge && run == 3;
        if (each.squaresAlone) {
          PassSums squares(alone[i].squares);
          EXPECT_EQ(squares.AddUnweighted(these.y.data() + first, these.fitted.data() + first,
                                          nullptr, count),
                    !ends);
          continue;
        }
        EXPECT_EQ(AddDirectly(these, first, count, alone[i]), !ends);
      }
      bool added[kSegmentsSideBySide] = {};
      PassSums::AddUnweighted(sums, runs, std::span(added, runs.size()));
      for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(added[i], !(static_cast<int>(i) == each.tooLarge && run == 3)) << i;
      }
    }
    for (std::size_t i = 0; i < each.counts.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectSameBits(alone[i], together[i], each.columnCount);
    }
  }
}

// Four sums whose points are interleaved into one set of arrays come out as each added alone from
// its own; a point that would end its sums leaves all four as they were.
TEST(PassSums, InterleavedSumsComeOutAsEachAloneOrNoneTakesItsRun) {
  constexpr int kSums = kSegmentsSideBySide;
  // Not a multiple of four, so that the last points go one at a time.
  constexpr int kCount = kBlockPoints - 3;
  for (const int columnCount : {1, 4}) {
    SCOPED_TRACE(columnCount);
    std::vector<int> columns(columnCount);
    for (int k = 0; k < columnCount; ++k) columns[k] = k;
    std::vector<Points> each;
    std::vector<Sums> alone, together;
    for (int i = 0; i < kSums; ++i) {
      each.emplace_back(kCount, columnCount);
      for (double& y : each.back().y) y += i;
      alone.emplace_back(columns);
      together.emplace_back(columns);
      ASSERT_TRUE(AddDirectly(each.back(), 0, kCount, alone.back()));
    }
    const auto interleave = [&](auto array) {
      std::vector<const double*> lanes;
      for (const Points& points : each) lanes.push_back(array(points));
      Vector interleaved(kSums * kCount);
      Interleave(lanes.data(), kCount, interleaved.data());
      return interleaved;
    };
    Vector y = interleave([](const Points& points) { return points.y.data(); });
    Vector fitted = interleave([](const Points& points) { return points.fitted.data(); });
    std::vector<Vector> derivatives;
    std::vector<const double*> runColumns;
    for (int k = 0; k < columnCount; ++k) {
      derivatives.push_back(interleave([k](const Points& points) { return points.columns[k]; }));
      runColumns.push_back(derivatives.back().data());
    }
    EXPECT_EQ(y[kSums * 5 + 2], each[2].y[5]);
    std::vector<PassSums> sums;
    for (Sums& these : together) sums.emplace_back(these.squares, these.spread, these.normal);
    ASSERT_TRUE(PassSums::AddUnweightedInterleaved(sums, y.data(), fitted.data(), runColumns.data(),
                                                   kCount));
    for (int i = 0; i < kSums; ++i) {
      SCOPED_TRACE(i);
      ExpectSameBits(alone[i], together[i], columnCount);
    }
    // The third sums' run has a value too large to square, a derivative that is too large or not a
    // number, or a fitted value or derivative that is missing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [array, value] :
         {std::pair{&y, 1e154}, std::pair{&derivatives.back(), -1e154},
          std::pair{&derivatives.back(), nan}, std::pair{&fitted, kMissingValue},
          std::pair{&derivatives.front(), kMissingValue}}) {
      Vector& spoilt = *array;
      const double kept = std::exchange(spoilt[kSums * 7 + 2], value);
      std::vector<Sums> after;
      for (int i = 0; i < kSums; ++i) after.emplace_back(columns);
      std::vector<PassSums> fresh;
      for (Sums& these : after) fresh.emplace_back(these.squares, these.spread, these.normal);
      EXPECT_FALSE(PassSums::AddUnweightedInterleaved(fresh, y.data(), fitted.data(),
                                                      runColumns.data(), kCount));
      for (const Sums& these : after) EXPECT_EQ(these.squares.Points(), 0);
      spoilt[kSums * 7 + 2] = kept;
    }
  }
}

// Interleaving tests the numbers too: none may be missing and, where bounds are given, each must
// lie within them. Every number is interleaved all the same.
TEST(PassSums, InterleavingTellsWhetherTheNumbersAreAdmitted) {
  constexpr int kLanes = kSegmentsSideBySide;
  // Not a multiple of four, so that the last numbers go one at a time.
  constexpr int kCount = 2 * kLanes + 1;
  const Admitted bounded{.bounded = true, .lowest = -1, .highest = 50};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int at;  // of lane 2
    double value;
    Admitted admitted;
    bool admits;
  } const kCases[] = {
      {"numbers that are all there", 0, 1, {}, true},
      {"a missing number", 5, kMissingValue, {}, false},
      {"a missing number among the last", kCount - 1, kMissingValue, {}, false},
      {"a number outside no bounds", 3, 1e300, {}, true},
      {"a number that is not a number, without bounds", 3, nan, {}, true},
      {"numbers within the bounds", 0, 50, bounded, true},
      {"a number below the bounds", 6, -2, bounded, false},
      {"a number above the bounds, among the last", kCount - 1, 51, bounded, false},
      {"a number that is not a number, within bounds", 2, nan, bounded, false},
  };
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.what);
    std::vector<Vector> lanes(kLanes);
    std::vector<const double*> from;
    for (int lane = 0; lane < kLanes; ++lane) {
      for (int i = 0; i < kCount; ++i) lanes[lane].push_back(10 * lane + i);
      from.push_back(lanes[lane].data());
    }
    lanes[2][each.at] = each.value;
    Vector interleaved(kLanes * kCount);
    EXPECT_EQ(Interleave(from.data(), kCount, interleaved.data(), each.admitted), each.admits);
    for (int i = 0; i < kCount; ++i) {
      for (int lane = 0; lane < kLanes; ++lane) {
        const double value = interleaved[kLanes * i + lane];
        EXPECT_TRUE(value == lanes[lane][i] || (std::isnan(value) && std::isnan(lanes[lane][i])));
      }
    }
  }
}

TEST(PassSums, TooManyColumnsForRegistersGoByBlocks) {
  const Points points(10, 9);
  const std::vector<int> columns = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  Sums direct(columns);
  EXPECT_FALSE(AddDirectly(points, 0, 10, direct));
  EXPECT_EQ(direct.squares.Points(), 0);
}

}  // namespace
}  // namespace kavolt::fit
