#include "value/matrix/plane/geometry.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "value/matrix/plane/conversion.h"

namespace kavolt::value {
namespace {

// Calls `visit` with a plain block of bytes as large as an element of the plane.
template <class Visitor>
void VisitCellSize(const PlaneView& plane, Visitor visit) {
  switch (plane.CellSize()) {
    case 1:
      return visit(std::array<std::byte, 1>{});
    case 2:
      return visit(std::array<std::byte, 2>{});
    case 4:
      return visit(std::array<std::byte, 4>{});
    case 8:
      return visit(std::array<std::byte, 8>{});
    default:
      return visit(std::array<std::byte, 16>{});
  }
}

std::span<std::byte> RowBytes(const PlaneView& plane, int row) {
  return {plane.ElementAt({row, 0}), plane.RowSize()};
}

int Modulo(int value, int count) {
  const int rest = value % count;
  return rest < 0 ? rest + count : rest;
}

Cell DiagonalCell(int diagonal, int index) {
  return diagonal >= 0 ? Cell{index, index + diagonal} : Cell{index - diagonal, index};
}

void MirrorBorder(const PlaneView& padded, int width) {
  const int lastRow = padded.shape.rows - 1 - width;
  const int lastCol = padded.shape.cols - 1 - width;
  const Shape row{1, padded.shape.cols};
  const Shape column{padded.shape.rows, 1};
  for (int i = 1; i <= width; ++i) {
    CopyRegion(padded, {{width + i, 0}, row}, padded, {width - i, 0});
    CopyRegion(padded, {{lastRow - i, 0}, row}, padded, {lastRow + i, 0});
  }
  for (int i = 1; i <= width; ++i) {
    CopyRegion(padded, {{0, width + i}, column}, padded, {0, width - i});
    CopyRegion(padded, {{0, lastCol - i}, column}, padded, {0, lastCol + i});
  }
}

}  // namespace

void CopyElements(const PlaneView& from, const PlaneView& to) {
  if (!from.IsEmpty()) std::memmove(to.data, from.data, from.Bytes().size());
}

void CopyRegion(const PlaneView& from, Region region, const PlaneView& to, Cell place) {
  if (region.shape.IsEmpty()) return;
  const std::size_t size = region.shape.cols * from.CellSize();
  for (int row = 0; row < region.shape.rows; ++row) {
    std::memcpy(to.ElementAt({place.row + row, place.col}),
                from.ElementAt({region.first.row + row, region.first.col}), size);
  }
}

CBuffer2D Extracted(const PlaneView& plane, Region region) {
  CBuffer2D part(plane.type, region.shape);
  CopyRegion(plane, region, part, {});
  return part;
}

void FillRegion(const PlaneView& plane, Region region, const PlaneView& element) {
  VisitCellSize(plane, [&]<class Block>(Block) {
    const Block value = element.Elements<Block>()[0];
    for (int row = 0; row < region.shape.rows; ++row) {
      const std::span<Block> cells = plane.Row<Block>(region.first.row + row);
      std::ranges::fill(cells.subspan(region.first.col, region.shape.cols), value);
    }
  });
}

void FlipLeftRight(const PlaneView& plane) {
  VisitCellSize(plane, [&]<class Block>(Block) {
    for (int row = 0; row < plane.shape.rows; ++row) std::ranges::reverse(plane.Row<Block>(row));
  });
}

void FlipUpDown(const PlaneView& plane) {
  for (int top = 0, bottom = plane.shape.rows - 1; top < bottom; ++top, --bottom)
    std::ranges::swap_ranges(RowBytes(plane, top), RowBytes(plane, bottom));
}

CBuffer2D Transposed(const PlaneView& plane) {
  // Strips of a few rows keep both the reads and the writes inside the cache.
  constexpr std::size_t kStrip = 16;
  const std::size_t rows = std::max(plane.shape.rows, 0);
  const std::size_t cols = std::max(plane.shape.cols, 0);
  CBuffer2D result(plane.type, plane.shape.Transposed());
  VisitCellSize(plane, [&]<class Block>(Block) {
    const std::span<Block> from = plane.Elements<Block>();
    const std::span<Block> to = result.View().Elements<Block>();
    for (std::size_t top = 0; top < rows; top += kStrip) {
      const std::size_t bottom = std::min(top + kStrip, rows);
      for (std::size_t col = 0; col < cols; ++col) {
        for (std::size_t row = top; row < bottom; ++row)
          to[col * rows + row] = from[row * cols + col];
      }
    }
  });
  return result;
}

CBuffer2D Rotated(const PlaneView& plane, int quarterTurns) {
  CBuffer2D result = quarterTurns % 2 != 0 ? Transposed(plane) : CBuffer2D(plane);
  if (quarterTurns == 1 || quarterTurns == 2) FlipUpDown(result);
  if (quarterTurns == 2 || quarterTurns == 3) FlipLeftRight(result);
  return result;
}

void ChangeMajorOrder(const PlaneView& plane, bool columnsIntoRows) {
  CopyElements(Transposed(columnsIntoRows ? plane : plane.As(plane.shape.Transposed())), plane);
}

void CircularShift(const PlaneView& plane, Cell shift) {
  if (plane.IsEmpty()) return;
  const auto [rows, cols] = plane.shape;
  const int top = Modulo(shift.row, rows);
  const int left = Modulo(shift.col, cols);
  const CBuffer2D old(plane);
  CopyRegion(old, {{top, left}, {rows - top, cols - left}}, plane, {0, 0});
  CopyRegion(old, {{top, 0}, {rows - top, left}}, plane, {0, cols - left});
  CopyRegion(old, {{0, left}, {top, cols - left}}, plane, {rows - top, 0});
  CopyRegion(old, {{0, 0}, {top, left}}, plane, {rows - top, cols - left});
}

void KeepTriangle(const PlaneView& plane, Triangle triangle, int diagonal) {
  const bool isLower = triangle == Triangle::Lower;
  for (int row = 0; row < plane.shape.rows; ++row) {
    const std::int64_t edge = std::int64_t{row} + diagonal + (isLower ? 1 : 0);
    const std::size_t split =
        std::clamp<std::int64_t>(edge, 0, plane.shape.cols) * plane.CellSize();
    const std::span<std::byte> bytes = RowBytes(plane, row);
    std::ranges::fill(isLower ? bytes.subspan(split) : bytes.first(split), std::byte{0});
  }
}

CBuffer2D Diagonal(const PlaneView& plane, int diagonal) {
  const auto [rows, cols] = plane.shape;
  if (plane.IsEmpty()) return CBuffer2D(plane.type);
  const int length =
      diagonal >= 0 ? std::min(rows, cols - diagonal) : std::min(rows + diagonal, cols);
  CBuffer2D result(plane.type, {1, length});
  for (int i = 0; i < length; ++i)
    CopyRegion(plane, {DiagonalCell(diagonal, i), {1, 1}}, result, {0, i});
  return result;
}

void SetDiagonal(const PlaneView& plane, int diagonal, const PlaneView& elements) {
  for (int i = 0; i < elements.shape.cols; ++i)
    CopyRegion(elements, {{0, i}, {1, 1}}, plane, DiagonalCell(diagonal, i));
}

CBuffer2D Identity(ElementType type, Shape shape) {
  CBuffer2D identity(type, shape);
  const CBuffer2D one = ElementFrom(1, type);
  for (int i = 0; i < std::min(shape.rows, shape.cols); ++i)
    CopyElements(one, identity.View().OneElement({i, i}));
  return identity;
}

bool CanPad(Shape shape, int width, BorderMode mode) {
  return mode == BorderMode::Zero ||
         (mode == BorderMode::Mirror && width < shape.rows && width < shape.cols);
}

std::optional<CBuffer2D> MakePaddedCopy(const PlaneView& plane, int width, BorderMode mode) {
  const std::int64_t added = 2 * std::int64_t{width};
  const auto shape = Shape::Checked(plane.shape.rows + added, plane.shape.cols + added);
  if (!shape || !CanPad(plane.shape, width, mode)) return std::nullopt;
  CBuffer2D padded(plane.type, *shape);
  CopyRegion(plane, {{}, plane.shape}, padded, {width, width});
  if (mode == BorderMode::Mirror) MirrorBorder(padded, width);
  return padded;
}

}  // namespace kavolt::value
