#include "value/matrix/local_matrix.h"

#include <algorithm>
#include <utility>

namespace kavolt::value {

CLocalMatrix::CLocalMatrix(ElementType type, int layerCount)
    : CTypedMatrix(type | type::kLocalMatrix, layerCount != 0),
      layers_(std::max(layerCount, 1), CBuffer2D(type)) {}

void CLocalMatrix::InitFromSourceForm(const CCallFrame& frame) {
  const bool keepsLink = frame.GetArgInt(1) != 0;
  const ObjectRef reference = frame.GetArgObject(0, type::kSourceReference, Error::Failed);
  ObjectRef source;
  Check(reference.object->GetRangeSource(source, reference.subscript));
  OperatorOptions options;
  Check(ApplyOperator({}, OpCode::Assign, source, options));
  if (keepsLink) link_ = {source, GetShape(0)};
}

Error CLocalMatrix::CommitToSource() {
  if (!link_) return Error::None;
  OperatorOptions options;
  const ObjectRef& source = link_->source;
  return source.object->ApplyOperator(source.subscript, OpCode::Assign, {this}, options);
}

Error CLocalMatrix::Resize(int layer, Shape shape) {
  if (!HasLayer(layer) || !Shape::Checked(shape.rows, shape.cols)) return Error::Failed;
  return Guarded([&] {
    layers_[layer].SetSize(shape);
    return Error::None;
  });
}

Error CLocalMatrix::Replace(int layer, CBuffer2D plane) {
  if (plane.View().IsEmpty()) return Error::Failed;
  layers_[layer] = std::move(plane);
  return Error::None;
}

Error CLocalMatrix::Empty(int layer) {
  layers_[layer] = CBuffer2D(Type());
  return Error::None;
}

}  // namespace kavolt::value
