#include "value/matrix/layer.h"

#include <utility>

#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/geometry.h"

namespace kavolt::value {

Layer::Layer(CTypedMatrix& matrix, const Subscript& at)
    : matrix_(&matrix), index_(GetSingleIndex(at)) {
  Require(matrix.HasLayer(index_), Error::MatrixSubscript);
}

std::optional<Layer> Layer::FindArgument(const CCallFrame& frame, int i) {
  const ObjectRef argument = frame.FindArgObject(i, type::kAnyMatrix);
  auto* matrix = dynamic_cast<CTypedMatrix*>(argument.object);
  if (matrix == nullptr) return std::nullopt;
  return Layer(*matrix, argument.subscript);
}

Layer Layer::Argument(const CCallFrame& frame, int i) {
  const std::optional<Layer> layer = FindArgument(frame, i);
  if (!layer) Refuse(Error::NoBlock);
  return *layer;
}

Layer Layer::Argument(const CCallFrame& frame, int i, ElementType type, Error mismatch) {
  const Layer layer = Argument(frame, i);
  Require(layer.Type() == type, mismatch);
  return layer;
}

PlaneView Layer::View() const {
  Require(matrix_->IsLayerAllocated(index_), Error::Refused);
  return matrix_->GetPlaneBuffer(index_);
}

PlaneView Layer::Data() const {
  const PlaneView plane = matrix_->GetPlaneBuffer(index_);
  Require(!plane.IsEmpty(), Error::NotAllocated);
  return plane;
}

void Layer::Store(CBuffer2D plane) const {
  if (plane.View().type != Type()) plane = Converted(plane, Type());
  Check(matrix_->Replace(index_, std::move(plane)));
  NotifyChanged();
}

void Layer::StoreOrEmpty(CBuffer2D plane) const {
  if (plane.View().IsEmpty()) {
    Check(matrix_->Empty(index_));
  } else {
    Store(std::move(plane));
  }
}

void Layer::ResizeFill(Shape shape) const {
  const Shape old = View().shape;
  Check(matrix_->Resize(index_, shape));
  if (old.IsEmpty() || shape.rows < old.rows || shape.cols < old.cols) return;
  const PlaneView plane = Data();
  const Cell corner{old.rows - 1, old.cols - 1};
  FillRegion(plane, {corner, {shape.rows - corner.row, shape.cols - corner.col}},
             plane.OneElement(corner));
}

Shape ValidShape(std::int64_t rows, std::int64_t cols) {
  const std::optional<Shape> shape = Shape::Checked(rows, cols);
  if (!shape) Refuse(Error::Failed);
  return *shape;
}

}  // namespace kavolt::value
