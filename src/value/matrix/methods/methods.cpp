#include "value/matrix/methods/methods.h"

#include "value/matrix/plane/geometry.h"

namespace kavolt::value::methods {

std::optional<Dimension> DimensionArgument(const CCallFrame& frame, int i) {
  const Dimension dimension{frame.GetArgInt(i)};
  if (dimension != Dimension::Down && dimension != Dimension::Across) return std::nullopt;
  return dimension;
}

CBuffer2D LinesAsColumns(const PlaneView& plane, Dimension dimension) {
  return dimension == Dimension::Down ? CBuffer2D(plane) : Transposed(plane);
}

CBuffer2D ColumnsAsLines(CBuffer2D plane, Dimension dimension) {
  if (dimension == Dimension::Down) return plane;
  return Transposed(plane);
}

}  // namespace kavolt::value::methods
