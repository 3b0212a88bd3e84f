#include "value/matrix/matrix_base.h"

#include <fmt/core.h>

#include <algorithm>

namespace kavolt::value {

Error CMatrixBase::Locate(const Subscript& at, Position& out) const {
  const int first = IsMultiLayer() ? 1 : 0;
  const int count = at.Count() - first;
  if (count < 0 || count > 2) return Error::Failed;
  out = {.layer = IsMultiLayer() ? at[0] : 0};
  if (count > 0) out.cell.row = at[first];
  if (count > 1) out.cell.col = at[first + 1];

  if (!HasLayer(out.layer)) return Error::MatrixSubscript;
  if (!IsLayerAllocated(out.layer)) return Error::NotAllocated;
  const Shape shape = GetShape(out.layer);
  const bool isInside = out.cell.row < shape.rows && out.cell.col < shape.cols;
  return isInside ? Error::None : Error::MatrixSubscript;
}

bool CMatrixBase::FormatText(std::string& text) const {
  text = "matrix";
  return true;
}

bool CMatrixBase::GetDisplayString(std::string& text, std::int32_t index) const {
  const int layer = std::max(index, 0);
  if (HasLayer(layer) && IsLayerAllocated(layer)) {
    const Shape shape = GetShape(layer);
    text = fmt::format("matrix {} x {}, layers: {}", shape.rows, shape.cols, GetCount());
  } else {
    text = "matrix without storage";
  }
  return true;
}

Error CMatrixBase::ResizeLayer(std::int32_t rows, std::int32_t columns, const Subscript& at) {
  const int layer = GetSingleIndex(at);
  return layer < 0 ? Error::Failed : Resize(layer, {rows, columns});
}

}  // namespace kavolt::value
