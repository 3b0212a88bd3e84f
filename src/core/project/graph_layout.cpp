#include "core/project/graph_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "abi/missing.h"
#include "core/project/dataset.h"
#include "platform/vector_clones.h"

namespace kavolt::core {
namespace {

constexpr int kMargin = 48;
constexpr int kLabelRoom = 16;  // beside the margin, for the value labels of the Y axis
constexpr int kTicksWanted = 5;
constexpr int kInset = 6;

constexpr std::uint32_t kPlotColours[] = {0x000000, 0xd00000, 0x0000d0,
                                          0x008000, 0xa000a0, 0x808000};

// An axis of no length gets one, so that its points can be placed.
Layer::Axis Widened(Layer::Axis axis) {
  if (axis.to != axis.from) return axis;
  const double half = axis.from == 0 ? 1 : std::abs(axis.from) / 2;
  return {axis.from - half, axis.to + half};
}

}  // namespace

double TickStep(double from, double to) {
  const double span = std::abs(to - from);
  if (!(span > 0) || !std::isfinite(span)) return 1;
  const double rough = span / kTicksWanted;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}

// An axis whose ends were computed, such as a fitted curve's 0 to 100, may miss a round end by a
// rounding error; the end is labelled all the same.
std::vector<double> TickValues(double from, double to) {
  constexpr double kSlack = 1e-6;  // of a step
  const double step = TickStep(from, to);
  std::vector<double> ticks;
  if (!std::isfinite(from) || !std::isfinite(to) || !(to > from)) return ticks;
  for (double n = std::ceil(from / step - kSlack); n * step <= to + step * kSlack; n += 1) {
    ticks.push_back(std::abs(n) < kSlack ? 0 : n * step);
  }
  return ticks;
}

namespace {

// The least and greatest x and y of points taken in their order, as std::min and std::max keep
// them: of equal values the first, as 0 before -0, and a NaN only where it comes first.
struct Extent {
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;

  void Add(double x, double y) {
    if (IsMissing(x) || IsMissing(y)) return;
    if (!any) {
      *this = {.any = true, .minX = x, .maxX = x, .minY = y, .maxY = y};
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

using platform::AnyLane;
using platform::FourDoubles;
using platform::FourMasks;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

[[gnu::always_inline]] inline FourDoubles Four(double value) {
  return FourDoubles{value, value, value, value};
}
// Where `pick` holds, `a`, and elsewhere `b`.
[[gnu::always_inline]] inline FourDoubles Pick(FourMasks pick, FourDoubles a, FourDoubles b) {
  return pick ? a : b;
}

// The ends of the points four at a time, point i in lane i mod 4. Values that are equal are the
// same to the last bit unless they are zeros, so these are the ends in order wherever no value is
// NaN; an end at zero is the first zero in order.
struct LaneEnds {
  FourDoubles minX = Four(kInfinity), maxX = Four(-kInfinity);
  FourDoubles minY = Four(kInfinity), maxY = Four(-kInfinity);
  FourMasks used{}, anyNaN{};

  [[gnu::always_inline]] void Add(FourDoubles x, FourDoubles y) {
    const FourMasks point = (x != kMissingValue) & (y != kMissingValue);
    used |= point;
    anyNaN |= point & ((x != x) | (y != y));
    // As std::min and std::max: the new value only where it is beyond the kept one.
    const FourDoubles xs = Pick(point, x, minX), ys = Pick(point, y, minY);
    minX = Pick(xs < minX, xs, minX);
    minY = Pick(ys < minY, ys, minY);
    const FourDoubles xl = Pick(point, x, maxX), yl = Pick(point, y, maxY);
    maxX = Pick(maxX < xl, xl, maxX);
    maxY = Pick(maxY < yl, yl, maxY);
  }
};

[[gnu::always_inline]] inline double Least(FourDoubles lanes) {
  return std::min({lanes[0], lanes[1], lanes[2], lanes[3]});
}
[[gnu::always_inline]] inline double Greatest(FourDoubles lanes) {
  return std::max({lanes[0], lanes[1], lanes[2], lanes[3]});
}

KAVOLT_VECTOR_CLONES [[gnu::flatten]] LaneEnds EndsInLanes(const PlainPoints& points) {
  LaneEnds ends;
  const abi::RowRange rows = points.Rows();
  int row = rows.first;
  for (; row + 4 <= rows.end; row += 4) ends.Add(points.Xs(row), points.Ys(row));
  if (row < rows.end) {
    // The last rows one by one, so that no read passes the cells; the lanes past them hold none.
    FourDoubles x = Four(kMissingValue), y = x;
    for (int lane = 0; row + lane < rows.end; ++lane) {
      x[lane] = points.X(row + lane);
      y[lane] = points.Y(row + lane);
    }
    ends.Add(x, y);
  }
  return ends;
}

// The first point's x or y that is a zero, in order.
template <class Coordinate>
double FirstZero(const PlainPoints& points, const Coordinate& coordinate) {
  const abi::RowRange rows = points.Rows();
  for (int row = rows.first; row < rows.end; ++row) {
    const double x = points.X(row), y = points.Y(row);
    if (!IsMissing(x) && !IsMissing(y) && coordinate(x, y) == 0) return coordinate(x, y);
  }
  return 0;
}

// Adds the points of `data` four at a time; false, with nothing added, where its cells are not
// plain or a value is NaN.
bool AddInLanes(Extent& extent, const Dataset& data) {
  const auto plain = PlainPoints::Of(data);
  if (!plain) return false;
  const LaneEnds lanes = EndsInLanes(*plain);
  if (!AnyLane(lanes.used)) return true;
  if (AnyLane(lanes.anyNaN)) return false;
  const auto zeroed = [&](double end, auto coordinate) {
    return end == 0 ? FirstZero(*plain, coordinate) : end;
  };
  const auto across = [](double x, double) { return x; };
  const auto down = [](double, double y) { return y; };
  const Extent ends{.any = true,
                    .minX = zeroed(Least(lanes.minX), across),
                    .maxX = zeroed(Greatest(lanes.maxX), across),
                    .minY = zeroed(Least(lanes.minY), down),
                    .maxY = zeroed(Greatest(lanes.maxY), down)};
  if (!extent.any) {
    extent = ends;
  } else {
    extent.Add(ends.minX, ends.minY);
    extent.Add(ends.maxX, ends.maxY);
  }
  return true;
}

}  // namespace

PlotRange RangeOf(const Layer& layer) {
  Extent extent;
  for (const Dataset* data : layer.Datasets()) {
    if (!AddInLanes(extent, *data)) {
      ForEachPoint(*data, [&](double x, double y) { extent.Add(x, y); });
    }
  }
  PlotRange range;
  if (extent.any) range = {{extent.minX, extent.maxX}, {extent.minY, extent.maxY}};
  if (layer.x) range.x = *layer.x;
  if (layer.y) range.y = *layer.y;
  return {Widened(range.x), Widened(range.y)};
}

std::uint32_t PlotColour(std::size_t position) {
  return kPlotColours[position % std::size(kPlotColours)];
}

PlotBox FrameIn(int width, int height) {
  return {kMargin + kLabelRoom, kMargin / 2, width - 1 - kMargin / 2, height - 1 - kMargin};
}

PlotMapping::PlotMapping(const PlotRange& range, const PlotBox& frame)
    : range_(range),
      area_{frame.left + kInset, frame.top + kInset, frame.right - kInset, frame.bottom - kInset} {}

}  // namespace kavolt::core
