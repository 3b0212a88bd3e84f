// Products, the inverse, differences and running sums.

#include <vector>

#include "abi/host_routines.h"
#include "value/matrix/engine.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/geometry.h"
#include "value/matrix/plane/plain_arithmetic.h"

namespace kavolt::value::methods {
namespace {

constexpr int kNoRoutine = -3;
constexpr int kNoStorage = -4;
constexpr int kNegativeOrder = -6;

// Whole type words are compared, so a local matrix refuses every bound one.
Error OperateElementwise(const Layer& layer, CCallFrame& frame, OpCode code) {
  const ObjectRef operand = frame.GetArgObject(0, type::kAnyMatrix, Error::NoBlock);
  if (operand.object->GetTypeCode() > layer.Matrix().GetTypeCode())
    return frame.SetReturnInt(kNotDone);
  OperatorOptions options;
  OperateFrom(layer, code, operand, options, Multiplication::Elementwise);
  return frame.SetReturnInt(kDone);
}

// Both planes have three rows; the result replaces `a`.
template <class T>
void CrossColumns(const PlaneView& a, const PlaneView& b) {
  for (int col = 0; col < a.shape.cols; ++col) {
    const auto component = [&](int i, int j) {
      return PlainDifference(PlainProduct(a.Row<T>(i)[col], b.Row<T>(j)[col]),
                             PlainProduct(a.Row<T>(j)[col], b.Row<T>(i)[col]));
    };
    const T product[] = {component(1, 2), component(2, 0), component(0, 1)};
    for (int i = 0; i < 3; ++i) a.Row<T>(i)[col] = product[i];
  }
}

template <class T>
void AccumulateColumns(const PlaneView& plane, bool multiply) {
  const std::span<T> elements = plane.Elements<T>();
  const std::size_t cols = plane.shape.cols;
  for (std::size_t i = cols; i < elements.size(); ++i) {
    const T above = elements[i - cols];
    elements[i] = multiply ? PlainProduct(above, elements[i]) : PlainSum(above, elements[i]);
  }
}

Error Cumulative(const Layer& layer, CCallFrame& frame, bool multiply) {
  const Layer target = Layer::Argument(frame, 0);
  Require(target.Type() >= std::max(layer.Type(), type::kDouble), Error::ElementType);
  const std::optional<Dimension> dimension = DimensionArgument(frame, 1);
  if (!dimension) return frame.SetReturnInt(kBadArgument);

  const bool isComplex = layer.Type() == type::kComplex;
  CBuffer2D lines = LinesAsColumns(
      PlaneAs(layer.View(), isComplex ? type::kComplex : type::kDouble).View(), *dimension);
  (isComplex ? AccumulateColumns<Complex> : AccumulateColumns<double>)(lines, multiply);
  target.StoreOrEmpty(ColumnsAsLines(std::move(lines), *dimension));
  return Error::None;
}

}  // namespace

Error MultiplyElementwise(const Layer& layer, CCallFrame& frame) {
  return OperateElementwise(layer, frame, OpCode::Multiply);
}

Error DivideElementwise(const Layer& layer, CCallFrame& frame) {
  return OperateElementwise(layer, frame, OpCode::Divide);
}

Error PowerElementwise(const Layer& layer, CCallFrame& frame) {
  return OperateElementwise(layer, frame, OpCode::Power);
}

Error Inverse(const Layer& layer, CCallFrame& frame) {
  if (layer.Type() != type::kFloat && layer.Type() != type::kDouble)
    return frame.SetReturnInt(kMismatch);
  const PlaneView plane = layer.View();
  const int n = plane.shape.rows;
  if (plane.shape.cols != n) return frame.SetReturnInt(kBadArgument);
  const auto factor = GetHostRoutine(abi::kLuFactor);
  const auto solve = GetHostRoutine(abi::kLuSolve);
  if (factor == nullptr || solve == nullptr) return frame.SetReturnInt(kNoRoutine);
  if (plane.IsEmpty()) return frame.SetReturnInt(kNoStorage);

  const CBuffer2D copy = Converted(plane, type::kDouble);
  double* factors = copy.View().Elements<double>().data();
  CBuffer2D inverse = Identity(type::kDouble, plane.shape);
  std::vector<std::int32_t> pivots(n);
  double mantissa = 0;
  std::int32_t exponent = 0;
  std::int32_t status = factor(n, factors, n, pivots.data(), &mantissa, &exponent);
  if (status == abi::kRoutineDone)
    status = solve(n, n, factors, n, pivots.data(), inverse.View().Elements<double>().data(), n);
  if (status == abi::kRoutineDone) layer.Store(std::move(inverse));
  return frame.SetReturnInt(status);
}

// Here dimension 1 makes the rows the vectors.
Error CrossProduct(const Layer& layer, CCallFrame& frame) {
  const PlaneView plane = layer.View();
  const std::optional<Dimension> given = DimensionArgument(frame, 1);
  if (!given) return frame.SetReturnInt(kBadArgument);
  const Dimension along = given == Dimension::Down ? Dimension::Across : Dimension::Down;
  const Layer other = Layer::Argument(frame, 0);
  Require(other.Type() <= layer.Type(), Error::ElementType);

  CBuffer2D a = LinesAsColumns(plane, along);
  CBuffer2D b = LinesAsColumns(PlaneAs(other.View(), plane.type).View(), along);
  const Shape shape = a.View().shape;
  if (shape.rows != 3 || b.View().shape.rows != 3 || b.View().shape.cols < shape.cols)
    return frame.SetReturnInt(kMismatch);
  if (other == layer) {
    a = CBuffer2D(plane.type, shape);
  } else if (plane.type == type::kComplex) {
    CrossColumns<Complex>(a, b);
  } else {
    // Integers keep only their low bits in the end, and floats are rounded only once.
    const bool isInteger = IsIntegerTypeCode(plane.type);
    const ElementType wide = isInteger ? type::kUInt : type::kDouble;
    a = Converted(a, wide);
    (isInteger ? CrossColumns<std::uint32_t> : CrossColumns<double>)(a, Converted(b, wide));
  }
  layer.Store(ColumnsAsLines(std::move(a), along));
  return frame.SetReturnInt(kOk);
}

Error Difference(const Layer& layer, CCallFrame& frame) {
  const Layer target = Layer::Argument(frame, 0, layer.Type());
  const int order = frame.GetArgInt(1);
  if (order < 0) return frame.SetReturnInt(kNegativeOrder);
  const std::optional<Dimension> dimension = DimensionArgument(frame, 2);
  if (!dimension) return frame.SetReturnInt(kBadArgument);

  CBuffer2D lines = LinesAsColumns(layer.View(), *dimension);
  const auto [rows, cols] = lines.View().shape;
  const std::size_t stride = cols;
  for (int pass = 1; order < rows && pass <= order; ++pass) {
    VisitCellType(layer.Type(), [&, count = (rows - pass) * stride]<class T>(T) {
      const std::span<T> x = lines.View().Elements<T>();
      for (std::size_t i = 0; i < count; ++i) x[i] = PlainDifference(x[i + stride], x[i]);
    });
  }
  lines.SetSize({rows - order, cols});
  target.StoreOrEmpty(ColumnsAsLines(std::move(lines), *dimension));
  return frame.SetReturnInt(kOk);
}

Error CumulativeSum(const Layer& layer, CCallFrame& frame) {
  return Cumulative(layer, frame, false);
}

Error CumulativeProduct(const Layer& layer, CCallFrame& frame) {
  return Cumulative(layer, frame, true);
}

}  // namespace kavolt::value::methods
