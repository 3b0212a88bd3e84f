#include "value/matrix/plane/conversion.h"

#include <cstring>

#include "value/element/convert.h"
#include "value/series/element_run.h"

namespace kavolt::value {

void ConvertElements(const PlaneView& from, const PlaneView& to, Narrowing narrowing) {
  if (from.IsEmpty()) return;
  const bool isCut = IsIntegerTypeCode(to.type) && !IsIntegerTypeCode(from.type);
  if (isCut && narrowing == Narrowing::Wrapping) {
    const PlaneAs reals(from, type::kDouble);
    const ElementRun run =
        Wrapped(ElementRun::Over<double>(reals.View().Elements<double>()), to.type);
    std::memcpy(to.data, run.Data(), run.Bytes());
  } else if (isCut && from.type == type::kComplex) {
    ConvertElements(Converted(from, type::kDouble), to);
  } else {
    ConvertElements(from.type, from.data, to.type, to.data, from.shape.Count());
  }
}

CBuffer2D Converted(const PlaneView& plane, ElementType type, Narrowing narrowing) {
  if (plane.type == type) return CBuffer2D(plane);
  CBuffer2D result(type, plane.shape);
  ConvertElements(plane, result, narrowing);
  return result;
}

CBuffer2D ElementFrom(double value, ElementType type) {
  return Converted(RowView(std::span(&value, 1)), type, Narrowing::Wrapping);
}

double RealAt(const PlaneView& plane, Cell cell) {
  double value = 0;
  VisitCellType(plane.type, [&]<class T>(T) {
    value = ConvertElement<double>(plane.Row<T>(cell.row)[cell.col]);
  });
  return value;
}

}  // namespace kavolt::value
