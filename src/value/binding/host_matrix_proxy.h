// The binding of a dataset that holds a matrix of the core.
#pragma once

#include <optional>

#include "abi/matrix_records.h"
#include "value/binding/dataset.h"

namespace kavolt::value {

// The binding of a dataset that holds the cells of one of the core's matrices.
class CHostMatrixProxy : public CDataset {
 public:
  using CDataset::CDataset;

  // None unless the dataset is that of a matrix.
  std::optional<abi::CellKind> QueryKind() const;

  // The rows and the columns, as of the slot's last loan of the cells.
  int GetDim1() const { return size_.rows; }
  int GetDim2() const { return size_.columns; }
  bool SetDims(int rows, int columns);

  std::optional<abi::MatrixCoordinates> GetCoordinates() const;
  bool SetCoordinates(const abi::MatrixCoordinates& coordinates);

  std::optional<abi::MatrixRange> GetCoordinateRange(int axis) const;
  // Refuses ends that are missing or equal.
  bool SetCoordinateRange(abi::MatrixRange range, bool redraw, int axis);

  // Only narrows the used rows: the cells of a matrix are never moved or given up.
  int Trim(TrimSide side, std::int32_t options) override;

  void OnStorageChanged() override;

 private:
  // True if the core has attached the matrix and done as asked.
  bool Request(abi::Request request, const void* data, abi::Word argument = 0) const;

  abi::MatrixSize size_;
};

}  // namespace kavolt::value
