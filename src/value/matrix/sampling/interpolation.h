// The value of a plane between its elements, which stand evenly spaced in a box of coordinates.
#pragma once

#include <optional>

#include "abi/matrix_records.h"
#include "framework/nubo/element.h"
#include "value/matrix/plane/plane.h"

namespace kavolt::value {

using Point = DoublePair;

// The coordinates of the columns or of the rows. Both ends belong to it.
struct Axis {
  bool Contains(double coordinate) const { return coordinate >= from && coordinate <= to; }
  double Step() const { return count > 1 ? (to - from) / (count - 1) : 0; }
  double CoordinateOf(int index) const;
  // Between 0 and count - 1, whatever the coordinate; 0 on an axis without width.
  double PositionOf(double coordinate) const;

  double from = 0;
  double to = 0;
  int count = 0;
};

// A plane that is not empty, with its coordinates.
struct Grid {
  Grid(const PlaneView& elements, const abi::MatrixCoordinates& box)
      : plane(elements),
        x{box.xFrom, box.xTo, elements.shape.cols},
        y{box.yFrom, box.yTo, elements.shape.rows} {}

  bool Contains(Point point) const { return x.Contains(point.x) && y.Contains(point.y); }
  Cell NearestCell(Point point) const;

  PlaneView plane;
  Axis x;
  Axis y;
};

// These read at most 16 elements. They need 1, 2 and 3 rows and columns.
double PickNearest(const Grid& grid, Point point);
double InterpolateBilinear(const Grid& grid, Point point);
double InterpolateBicubic(const Grid& grid, Point point);

// For an integer type, truncated and held within the type's limits; otherwise the value itself.
double AsWholeIfInteger(double value, ElementType type);

}  // namespace kavolt::value
