// The storage of one layer of a matrix: elements of one type, row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "value/matrix/plane/cell_types.h"

namespace kavolt::value {

struct Shape {
  int rows = 0;
  int cols = 0;

  // None for a shape that has no elements or too many.
  static std::optional<Shape> Checked(std::int64_t rows, std::int64_t cols);

  bool IsEmpty() const { return rows <= 0 || cols <= 0; }
  std::size_t Count() const { return IsEmpty() ? 0 : std::size_t(rows) * std::size_t(cols); }
  Shape Transposed() const { return {cols, rows}; }
  friend bool operator==(Shape, Shape) = default;
};

struct Cell {
  int row = 0;
  int col = 0;
};

// A rectangle of elements.
struct Region {
  // The rectangle between two corners, where -1 in `last` stands for the last row or column. None
  // unless it lies inside the plane and holds an element.
  static std::optional<Region> Within(Shape plane, Cell first, Cell last);

  Cell first;
  Shape shape;
};

// The direction of an operation, numbered as scripts give it.
enum class Dimension { Down = 1, Across = 2 };

// Elements that someone else owns. A view does not outlive a change of its owner's size.
struct PlaneView {
  bool IsEmpty() const { return shape.IsEmpty(); }
  std::size_t CellSize() const { return ElementSize(type); }
  std::size_t RowSize() const { return std::size_t(shape.cols) * CellSize(); }
  std::span<std::byte> Bytes() const { return {data, shape.Count() * CellSize()}; }
  std::byte* ElementAt(Cell cell) const {
    return data + (std::size_t(cell.row) * shape.cols + cell.col) * CellSize();
  }

  // The same memory read in another shape, which has no more elements.
  PlaneView As(Shape other) const { return {data, other, type}; }
  PlaneView OneRow(int row) const { return {ElementAt({row, 0}), {1, shape.cols}, type}; }
  PlaneView OneElement(Cell cell) const { return {ElementAt(cell), {1, 1}, type}; }

  // T is the C++ type of the elements.
  template <class T>
  std::span<T> Elements() const {
    return {reinterpret_cast<T*>(data), shape.Count()};
  }
  template <class T>
  std::span<T> Row(int row) const {
    return {reinterpret_cast<T*>(data) + std::size_t(row) * shape.cols, std::size_t(shape.cols)};
  }

  std::byte* data = nullptr;
  Shape shape;
  ElementType type = type::kDouble;
};

// A view of C++ objects as one row.
template <class T>
PlaneView RowView(std::span<T> elements) {
  return {reinterpret_cast<std::byte*>(elements.data()),
          {1, static_cast<int>(elements.size())},
          ElementTraits<T>::kCode};
}

// A plane that owns its elements. New elements are zero.
class CBuffer2D {
 public:
  explicit CBuffer2D(ElementType type, Shape shape = {});
  explicit CBuffer2D(const PlaneView& source);

  // Keeps the sequence of the elements, not their rows and columns.
  void SetSize(Shape shape);

  PlaneView View() const { return {const_cast<std::byte*>(bytes_.data()), shape_, type_}; }
  operator PlaneView() const { return View(); }

 private:
  ElementType type_;
  Shape shape_;
  std::vector<std::byte> bytes_;
};

}  // namespace kavolt::value
