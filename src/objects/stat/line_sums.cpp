#include "objects/stat/line_sums.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/stat/parts.h"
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

// Point i goes to lane i mod kLanes, in the order of the points; a part starts at a lane's start.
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
  Sums x, y;
  double largestX = 0, largestY = 0;

  void Add(const Totals& part) {
    x.Add(part.x);
    y.Add(part.y);
    largestX = std::max(largestX, part.largestX);
    largestY = std::max(largestY, part.largestY);
  }
};

KAVOLT_VECTOR_CLONES [[gnu::flatten]] Totals AddValues(const double* x, const double* y,
                                                       int count) {
  Totals totals;
  double largestX[kLanes] = {}, largestY[kLanes] = {};
  const auto add = [&](int lane, int i) {
    totals.x.Add(lane, {x[i], 0});
    totals.y.Add(lane, {y[i], 0});
    largestX[lane] = std::max(largestX[lane], std::abs(x[i]));
    largestY[lane] = std::max(largestY[lane], std::abs(y[i]));
  };
  InLanes(count, add);
  totals.largestX = *std::max_element(largestX, largestX + kLanes);
  totals.largestY = *std::max_element(largestY, largestY + kLanes);
  return totals;
}

struct Spreads {
  Sums xx, yy, xy;

  void Add(const Spreads& part) {
    xx.Add(part.xx);
    yy.Add(part.yy);
    xy.Add(part.xy);
  }
};

template <Multiplier kHow>
Spreads AddSpreads(const double* x, const double* y, int count, const LineMoments& moments) {
  Spreads spreads;
  const auto add = [&](int lane, int i) {
    const PairedDouble dx = Difference(x[i], moments.xMean), dy = Difference(y[i], moments.yMean);
    spreads.xx.Add(lane, Product<kHow>(dx, dx));
    spreads.yy.Add(lane, Product<kHow>(dy, dy));
    spreads.xy.Add(lane, Product<kHow>(dx, dy));
  };
  InLanes(count, add);
  return spreads;
}

KAVOLT_VECTOR_CLONES [[gnu::flatten]] Spreads AddSplitSpreads(const double* x, const double* y,
                                                              int count,
                                                              const LineMoments& moments) {
  return AddSpreads<Multiplier::Split>(x, y, count, moments);
}

KAVOLT_FUSED_MULTIPLY_COPY [[gnu::flatten]] Spreads AddFusedSpreads(const double* x,
                                                                    const double* y, int count,
                                                                    const LineMoments& moments) {
  return AddSpreads<Multiplier::Fused>(x, y, count, moments);
}

struct Line {
  PairedDouble x, y, slope;
};

template <Multiplier kHow>
Sums AddResidualSquares(const double* x, const double* y, int count, const Line& line) {
  Sums squares;
  const auto add = [&](int lane, int i) {
    const PairedDouble dy = Difference(y[i], line.y);
    const PairedDouble fall = Product<kHow>(line.slope, Difference(x[i], line.x));
    // The high parts cancel where the line runs close to the point, as the difference does.
    const PairedDouble highs = TwoSum(dy.hi, -fall.hi);
    const PairedDouble residual = TwoSum(highs.hi, highs.lo + (dy.lo - fall.lo));
    squares.Add(lane, Product<kHow>(residual, residual));
  };
  InLanes(count, add);
  return squares;
}

KAVOLT_VECTOR_CLONES [[gnu::flatten]] Sums AddSplitResidualSquares(const double* x, const double* y,
                                                                   int count, const Line& line) {
  return AddResidualSquares<Multiplier::Split>(x, y, count, line);
}

KAVOLT_FUSED_MULTIPLY_COPY [[gnu::flatten]] Sums AddFusedResidualSquares(const double* x,
                                                                         const double* y, int count,
                                                                         const Line& line) {
  return AddResidualSquares<Multiplier::Fused>(x, y, count, line);
}

// Sums every part with sumPart(x, y, count) into one value of its type. Each part has lanes of its
// own, and the parts' lanes are then added in order, so the sums depend on the points alone, never
// on how many processors shared the work, and up to one part they are those of a single run.
template <class Part, class SumPart>
Part SumParts(const double* x, const double* y, int count, const SumPart& sumPart) {
  std::vector<Part> parts(PartCount(count));
  ForEachPart(count, [&](int part, int first, int size) {
    parts[part] = sumPart(x + first, y + first, size);
  });
  Part total = parts.front();
  for (std::size_t part = 1; part < parts.size(); ++part) total.Add(parts[part]);
  return total;
}

}  // namespace

std::optional<LineMoments> SumLine(const double* x, const double* y, int count) {
  const Totals totals = SumParts<Totals>(x, y, count, AddValues);
  if (!IsInRange(totals.largestX) || !IsInRange(totals.largestY)) return std::nullopt;
  LineMoments moments{.xMean = Quotient(totals.x.Total(), count),
                      .yMean = Quotient(totals.y.Total(), count)};
  const auto addSpreads = platform::HasFusedMultiply() ? AddFusedSpreads : AddSplitSpreads;
  const Spreads spreads =
      SumParts<Spreads>(x, y, count, [&](const double* xPart, const double* yPart, int size) {
        return addSpreads(xPart, yPart, size, moments);
      });
  moments.xx = spreads.xx.Total();
  moments.yy = spreads.yy.Total();
  moments.xy = spreads.xy.Total();
  return moments;
}

std::optional<PairedDouble> SumResidualSquares(const double* x, const double* y, int count,
                                               PairedDouble lineX, PairedDouble lineY,
                                               PairedDouble slope) {
  if (!(std::abs(slope.hi) <= kLargestSlope)) return std::nullopt;
  const Line line{lineX, lineY, slope};
  const auto addSquares =
      platform::HasFusedMultiply() ? AddFusedResidualSquares : AddSplitResidualSquares;
  return SumParts<Sums>(x, y, count,
                        [&](const double* xPart, const double* yPart, int size) {
                          return addSquares(xPart, yPart, size, line);
                        })
      .Total();
}

}  // namespace kavolt::stat
