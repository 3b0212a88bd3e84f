#include "objects/stat/line_sums.h"

#include <algorithm>
#include <cmath>

#include "platform/vector_clones.h"

namespace kavolt::stat {
namespace {

// Eight lanes fill two registers of four doubles, which hides the latency of the additions.
constexpr int kLanes = 8;
using Sums = LaneSums<kLanes>;

// Within these bounds a square, its splitting and its error stay normal doubles, and so does a
// sum of some billions of them. A spread of doubles is at least their precision times the
// largest, so the smaller bound holds the differences from the mean too.
constexpr double kLargestValue = 1e145;
constexpr double kSmallestLargest = 1e-100;
constexpr double kLargestSlope = 1e200;

bool IsInRange(double largest) {
  return largest == 0 || (largest >= kSmallestLargest && largest <= kLargestValue);
}

PairedDouble Quotient(PairedDouble a, double b) {
  const double first = a.hi / b;
  const PairedDouble back = TwoProduct(first, b);
  const double second = ((a.hi - back.hi) - back.lo + a.lo) / b;
  return TwoSum(first, second);
}

// Point i goes to lane i mod kLanes, in the order of the points.
template <class Add>
void InLanes(int count, const Add& add) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) add(lane, i + lane);
  }
  for (int lane = 0; i < count; ++i, ++lane) add(lane, i);
}

// The loops below are flattened, every step built into each copy of them, so that the whole
// loop takes that copy's vector unit.
struct Totals {
  PairedDouble x, y;
  double largestX = 0, largestY = 0;
};

KAVOLT_VECTOR_CLONES [[gnu::flatten]] Totals AddValues(const double* x, const double* y,
                                                       int count) {
  Sums xSums, ySums;
  double largestX[kLanes] = {}, largestY[kLanes] = {};
  const auto add = [&](int lane, int i) {
    xSums.Add(lane, {x[i], 0});
    ySums.Add(lane, {y[i], 0});
    largestX[lane] = std::max(largestX[lane], std::abs(x[i]));
    largestY[lane] = std::max(largestY[lane], std::abs(y[i]));
  };
  InLanes(count, add);
  return {xSums.Total(), ySums.Total(), *std::max_element(largestX, largestX + kLanes),
          *std::max_element(largestY, largestY + kLanes)};
}

KAVOLT_VECTOR_CLONES [[gnu::flatten]] void AddSpreads(const double* x, const double* y, int count,
                                                      LineMoments& moments) {
  Sums xx, yy, xy;
  const auto add = [&](int lane, int i) {
    const PairedDouble dx = Difference(x[i], moments.xMean), dy = Difference(y[i], moments.yMean);
    xx.Add(lane, Product(dx, dx));
    yy.Add(lane, Product(dy, dy));
    xy.Add(lane, Product(dx, dy));
  };
  InLanes(count, add);
  moments.xx = xx.Total();
  moments.yy = yy.Total();
  moments.xy = xy.Total();
}

KAVOLT_VECTOR_CLONES [[gnu::flatten]] PairedDouble AddResidualSquares(const double* x,
                                                                      const double* y, int count,
                                                                      PairedDouble lineX,
                                                                      PairedDouble lineY,
                                                                      PairedDouble slope) {
  Sums squares;
  const auto add = [&](int lane, int i) {
    const PairedDouble dy = Difference(y[i], lineY);
    const PairedDouble fall = Product(slope, Difference(x[i], lineX));
    // The high parts cancel where the line runs close to the point, as the difference does.
    const PairedDouble highs = TwoSum(dy.hi, -fall.hi);
    const PairedDouble residual = TwoSum(highs.hi, highs.lo + (dy.lo - fall.lo));
    squares.Add(lane, Product(residual, residual));
  };
  InLanes(count, add);
  return squares.Total();
}

}  // namespace

std::optional<LineMoments> SumLine(const double* x, const double* y, int count) {
  const Totals totals = AddValues(x, y, count);
  if (!IsInRange(totals.largestX) || !IsInRange(totals.largestY)) return std::nullopt;
  LineMoments moments{.xMean = Quotient(totals.x, count), .yMean = Quotient(totals.y, count)};
  AddSpreads(x, y, count, moments);
  return moments;
}

std::optional<PairedDouble> SumResidualSquares(const double* x, const double* y, int count,
                                               PairedDouble lineX, PairedDouble lineY,
                                               PairedDouble slope) {
  if (!(std::abs(slope.hi) <= kLargestSlope)) return std::nullopt;
  return AddResidualSquares(x, y, count, lineX, lineY, slope);
}

}  // namespace kavolt::stat
