// A matrix window, whose cells lie in a dataset of its name.
#pragma once

#include <optional>
#include <string>

#include "abi/matrix_records.h"
#include "core/project/dataset_table.h"
#include "core/project/window.h"

namespace kavolt::core {

// A grid of numbers. Its cells lie row by row in the dataset that has the window's name.
class Matrix : public Window {
 public:
  // One cell of 0. No dataset may have the name yet; see Project::AddMatrix.
  Matrix(std::string name, DatasetTable& datasets, abi::CellKind kind);
  ~Matrix() override;

  static bool IsPossibleSize(int rows, int columns) {
    return rows >= 1 && columns >= 1 && rows <= Cells::kMaxCount / columns;
  }

  Dataset& Data() const { return data_; }
  int Rows() const { return size_.rows; }
  int Columns() const { return size_.columns; }

  // The cells keep their sequence, not their rows and columns, and new ones are 0.
  bool Resize(int rows, int columns);

  // Rows and columns count from 0. Outside the matrix nothing is read or written.
  double Number(int row, int column) const;
  bool SetNumber(int row, int column, double value);

  // Until they are set, the coordinates are the numbers of the columns and rows from 1.
  abi::MatrixCoordinates Coordinates() const;
  void SetCoordinates(const abi::MatrixCoordinates& coordinates) { coordinates_ = coordinates; }

  std::optional<abi::MatrixRange> valueRange;

 private:
  int IndexOf(int row, int column) const;

  DatasetTable& datasets_;
  Dataset& data_;
  abi::MatrixSize size_;
  std::optional<abi::MatrixCoordinates> coordinates_;
};

}  // namespace kavolt::core
