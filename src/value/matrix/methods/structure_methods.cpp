// Triangles, diagonals and the identity.

#include <cstdlib>

#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/geometry.h"
#include "value/matrix/vector_argument.h"

namespace kavolt::value::methods {
namespace {

Error CopyTriangle(const Layer& layer, CCallFrame& frame, Triangle triangle) {
  const PlaneView plane = layer.View();
  const int diagonal = frame.GetArgInt(1);
  const Layer target = Layer::Argument(frame, 0, layer.Type());
  // The matrix never resizes a layer of its own for this.
  if (&target.Matrix() == &layer.Matrix()) {
    if (target.View().shape != plane.shape) return frame.SetReturnInt(kBadArgument);
    if (plane.IsEmpty()) return frame.SetReturnInt(kOk);
  }
  CBuffer2D result(plane);
  KeepTriangle(result, triangle, diagonal);
  target.Store(std::move(result));
  return frame.SetReturnInt(kOk);
}

VectorArgument DiagonalArgument(const Layer& layer, const CCallFrame& frame) {
  const VectorArgument vector = VectorArgument::Get(frame, 0);
  Require(vector.Type() == layer.Type(), Error::ElementType);
  return vector;
}

}  // namespace

Error LowerTriangle(const Layer& layer, CCallFrame& frame) {
  return CopyTriangle(layer, frame, Triangle::Lower);
}

Error UpperTriangle(const Layer& layer, CCallFrame& frame) {
  return CopyTriangle(layer, frame, Triangle::Upper);
}

Error SetIdentity(const Layer& layer, CCallFrame& frame) {
  constexpr int kSquare = -1;
  const int rows = frame.GetArgInt(0);
  const int cols = frame.GetArgInt(1) == kSquare ? rows : frame.GetArgInt(1);
  const bool isValid = rows > 0 && cols > 0;
  if (isValid) layer.Store(Identity(layer.Type(), ValidShape(rows, cols)));
  const Error delivery = frame.SetReturnInt(isValid ? kOk : kBadArgument);
  return isValid ? Error::None : delivery;
}

Error GetDiagonal(const Layer& layer, CCallFrame& frame) {
  const VectorArgument vector = DiagonalArgument(layer, frame);
  const CBuffer2D diagonal = Diagonal(layer.View(), frame.GetArgInt(1));
  vector.Assign(diagonal);
  return diagonal.View().IsEmpty() ? frame.SetReturnInt(kOk) : Error::None;
}

Error SetDiagonal(const Layer& layer, CCallFrame& frame) {
  const CBuffer2D elements = DiagonalArgument(layer, frame).Read(layer.Type());
  CBuffer2D square(layer.Type());
  if (!elements.View().IsEmpty()) {
    const int diagonal = frame.GetArgInt(1);
    const std::int64_t side = elements.View().shape.cols + std::abs(std::int64_t{diagonal});
    square.SetSize(ValidShape(side, side));
    value::SetDiagonal(square, diagonal, elements);
  }
  layer.StoreOrEmpty(std::move(square));
  return frame.SetReturnInt(kOk);
}

}  // namespace kavolt::value::methods
