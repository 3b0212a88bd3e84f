#include "value/matrix/plane/plane.h"

namespace kavolt::value {

std::optional<Shape> Shape::Checked(std::int64_t rows, std::int64_t cols) {
  if (rows < 1 || cols < 1 || !IsValidSize(rows, cols)) return std::nullopt;
  return Shape{static_cast<int>(rows), static_cast<int>(cols)};
}

std::optional<Region> Region::Within(Shape plane, Cell first, Cell last) {
  if (last.row == -1) last.row = plane.rows - 1;
  if (last.col == -1) last.col = plane.cols - 1;
  if (first.row < 0 || first.row > last.row || last.row >= plane.rows) return std::nullopt;
  if (first.col < 0 || first.col > last.col || last.col >= plane.cols) return std::nullopt;
  return Region{first, {last.row - first.row + 1, last.col - first.col + 1}};
}

CBuffer2D::CBuffer2D(ElementType type, Shape shape) : type_(type) { SetSize(shape); }

CBuffer2D::CBuffer2D(const PlaneView& source)
    : type_(source.type),
      shape_(source.IsEmpty() ? Shape{} : source.shape),
      bytes_(source.Bytes().begin(), source.Bytes().end()) {}

void CBuffer2D::SetSize(Shape shape) {
  if (shape.IsEmpty()) shape = {};
  Require(IsValidSize(shape.rows, shape.cols), Error::Failed);
  bytes_.resize(shape.Count() * ElementSize(type_));
  shape_ = shape;
}

}  // namespace kavolt::value
