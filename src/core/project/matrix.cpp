#include "core/project/matrix.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace kavolt::core {
namespace {

Dataset& NewCells(DatasetTable& datasets, const std::string& name, abi::CellKind kind) {
  Dataset* data = datasets.Create(name, kind);
  if (data == nullptr) throw std::invalid_argument("a matrix cannot be named " + name);
  return *data;
}

}  // namespace

Matrix::Matrix(std::string name, DatasetTable& datasets, abi::CellKind kind)
    : Window(std::move(name), WindowKind::Matrix),
      datasets_(datasets),
      data_(NewCells(datasets, Name(), kind)) {
  Resize(1, 1);
}

Matrix::~Matrix() { datasets_.Delete(data_); }

bool Matrix::Resize(int rows, int columns) {
  if (!IsPossibleSize(rows, columns)) return false;
  const int kept = data_.GetCells().Count();
  const int count = rows * columns;
  if (!data_.Resize({0, count})) return false;
  size_ = {rows, columns};
  if (count > kept) {
    abi::Storage storage;
    auto* cells = static_cast<std::byte*>(data_.Lend(storage));
    const std::size_t cellSize = storage.cellSize;
    std::memset(cells + kept * cellSize, 0, (count - kept) * cellSize);
  }
  return true;
}

double Matrix::Number(int row, int column) const { return data_.Number(IndexOf(row, column)); }

bool Matrix::SetNumber(int row, int column, double value) {
  return data_.SetNumber(IndexOf(row, column), value);
}

abi::MatrixCoordinates Matrix::Coordinates() const {
  return coordinates_.value_or(abi::MatrixCoordinates{1, 1, double(Columns()), double(Rows())});
}

int Matrix::IndexOf(int row, int column) const {
  const bool isInside = row >= 0 && row < Rows() && column >= 0 && column < Columns();
  return isInside ? row * Columns() + column : -1;
}

}  // namespace kavolt::core
