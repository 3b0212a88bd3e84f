#include "value/matrix/sampling/interpolation.h"

#include <algorithm>
#include <cmath>

#include "value/matrix/plane/conversion.h"

namespace kavolt::value {
namespace {

// A place between two neighbouring elements. The last element belongs to the last interval.
struct Interval {
  Interval(const Axis& axis, double coordinate) : count(axis.count) {
    const double position = axis.PositionOf(coordinate);
    index = std::min(static_cast<int>(position), count - 2);
    t = position - index;
  }

  template <class Values>
  double Linear(Values at) const {
    return std::lerp(at(index), at(index + 1), t);
  }

  // Keys' cubic convolution (1981) with a = -1/2, written as the chord plus a bend so that it is
  // exact at the elements and for constant values. Past the edge the parabola through the last
  // three elements goes on, which keeps the method exact for quadratic data.
  template <class Values>
  double Cubic(Values at) const {
    const double from = at(index);
    const double to = at(index + 1);
    const double before = index > 0 ? at(index - 1) : 3 * (from - to) + at(index + 2);
    const double after = index + 2 < count ? at(index + 2) : 3 * (to - from) + before;
    const double rise = to - from;
    const double bend = (1 - t) * (from - before - rise) + t * (rise - (after - to));
    return std::lerp(from, to, t) + t * (1 - t) * bend / 2;
  }

  int count;
  int index;
  double t;
};

}  // namespace

double Axis::CoordinateOf(int index) const {
  return index > 0 && index == count - 1 ? to : from + Step() * index;
}

double Axis::PositionOf(double coordinate) const {
  const double position = (coordinate - from) / (to - from) * (count - 1);
  return position > 0 ? std::min(position, count - 1.0) : 0;
}

Cell Grid::NearestCell(Point point) const {
  return {static_cast<int>(std::lround(y.PositionOf(point.y))),
          static_cast<int>(std::lround(x.PositionOf(point.x)))};
}

double PickNearest(const Grid& grid, Point point) {
  return RealAt(grid.plane, grid.NearestCell(point));
}

double InterpolateBilinear(const Grid& grid, Point point) {
  const Interval down(grid.y, point.y);
  return Interval(grid.x, point.x).Linear([&](int col) {
    return down.Linear([&](int row) { return RealAt(grid.plane, {row, col}); });
  });
}

double InterpolateBicubic(const Grid& grid, Point point) {
  const Interval down(grid.y, point.y);
  return Interval(grid.x, point.x).Cubic([&](int col) {
    return down.Cubic([&](int row) { return RealAt(grid.plane, {row, col}); });
  });
}

double AsWholeIfInteger(double value, ElementType type) {
  if (!IsIntegerTypeCode(type)) return value;
  // A whole number that rounding has left a little short must not lose a unit to the truncation.
  constexpr double kAbsoluteSlack = 1e-10;
  constexpr double kRelativeSlack = 1e-14;
  const double slack = std::copysign(kAbsoluteSlack, value) + kRelativeSlack * value;
  return LimitsOf(type).Clamp(std::trunc(value + slack));
}

}  // namespace kavolt::value
