// A matrix as a value: its size, its text and its single elements.

#include "value/matrix/typed_matrix.h"

#include <fmt/core.h>

#include <algorithm>

#include "value/element/convert.h"
#include "value/element/operators.h"
#include "value/matrix/engine.h"

namespace kavolt::value {

std::string CTypedMatrix::GetTypeName() const {
  std::string name;
  VisitCellType(Type(), [&]<class T>(T) { name = ElementTraits<T>::kName; });
  return name;
}

bool CTypedMatrix::FormatText(std::string& text) const {
  const Shape shape = IsLayerAllocated(0) ? GetShape(0) : Shape{};
  text = fmt::format("matrix<{}>({}, {})", GetTypeName(), shape.rows, shape.cols);
  return true;
}

Error CTypedMatrix::SetSubSize(std::int32_t rows, std::int32_t columns) {
  return Resize(0, {rows, columns});
}

Error CTypedMatrix::GetSubUBound(std::int32_t dimension, std::int32_t& out) const {
  if (dimension != 0 && dimension != 1) return Error::Failed;
  out = dimension == 0 ? GetShape(0).rows : GetShape(0).cols;
  return Error::None;
}

Error CTypedMatrix::FindElement(const Subscript& at, PlaneView& element) const {
  Position position;
  if (const Error error = Locate(at, position); Failed(error)) return error;
  if (!position.IsElement()) return Error::OutOfRange;
  element = GetPlaneBuffer(position.layer).OneElement(position.cell);
  return Error::None;
}

Error CTypedMatrix::ReadElement(ElementOut out, const Subscript& at) const {
  PlaneView element;
  Error error = FindElement(at, element);
  if (Failed(error)) return error;
  // Unlike a lone complex number, an element gives its real part to an integer as a double does.
  if (element.type == type::kComplex && !std::holds_alternative<Complex*>(out))
    return ReadAs(element.Elements<Complex>()[0].re, out);
  VisitCellType(Type(), [&]<class T>(T) { error = ReadAs(element.Elements<T>()[0], out); });
  return error;
}

Error CTypedMatrix::WriteElement(const Element& value, const Subscript& at) {
  PlaneView element;
  Error error = FindElement(at, element);
  if (Failed(error)) return error;
  VisitCellType(Type(), [&]<class T>(T) { error = StoreInto(element.Elements<T>()[0], value); });
  return error;
}

Error CTypedMatrix::GetElementIntSat(std::int32_t& out, const Subscript& at) const {
  return GetElement(out, at);
}

Error CTypedMatrix::FormatElement(std::string& text, const Subscript& at) const {
  PlaneView element;
  if (const Error error = FindElement(at, element); Failed(error)) return error;
  VisitCellType(Type(), [&]<class T>(T) { text = ElementText(element.Elements<T>()[0]); });
  return Error::None;
}

Error CTypedMatrix::LockElement(void*& out, std::int32_t /*size*/, const Subscript& at) {
  Position position;
  if (const Error error = at.IsEmpty() ? Error::None : Locate(at, position); Failed(error))
    return error;
  const PlaneView plane = GetPlaneBuffer(position.layer);
  const Cell cell{std::max(position.cell.row, 0), std::max(position.cell.col, 0)};
  out = plane.IsEmpty() ? nullptr : plane.ElementAt(cell);
  return Error::None;
}

Error CTypedMatrix::ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                                  OperatorOptions& options) {
  return Guarded([&] {
    Position position;
    Check(Locate(at, position));
    const Layer layer(*this, position.layer);
    if (position.IsLayer()) {
      OperateFrom(layer, op, operand, options, Multiplication::MatrixProduct);
    } else {
      Require(position.IsElement(), Error::Failed);
      OperateOnCell(layer, position.cell, op, operand);
    }
    return Error::None;
  });
}

Error CTypedMatrix::ResolveSubscript2(SourceBlock& out, const Subscript& at) {
  Position position;
  if (const Error error = Locate(at, position); Failed(error)) return error;
  if (position.IsElement()) {
    out = {{this, at}};
  } else if (position.IsLayer()) {
    const Shape shape = GetShape(position.layer);
    out = {{this, IsMultiLayer() ? Subscript(position.layer, 0, 0) : Subscript(0, 0)},
           shape.rows,
           shape.cols};
  } else {
    return Error::MatrixSubscript;
  }
  return Error::None;
}

Error CTypedMatrix::IsUnassigned(bool& out) const {
  out = !isAssigned_;
  return Error::None;
}

}  // namespace kavolt::value
