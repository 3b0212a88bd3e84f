// Where a block of a series, or a layer of a matrix, keeps its dataset and the cells it borrows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "value/binding/dataset.h"

namespace kavolt::value {

// The cells are the core's own, and anybody may move them. So every accessor first checks that the
// loan still holds and renews it if not; what they answer is good until the next request to the
// core. A slot whose dataset is deleted, or changes to an unfit kind, becomes empty.
class CDatasetSlot {
 public:
  // Takes the dataset if the slot is empty and the cells fit `wanted`. A misfit is reported.
  bool Attach(std::unique_ptr<CDataset> dataset, abi::CellKind wanted);
  // For those who reach the cells through requests, whatever their kind.
  bool AttachAny(std::unique_ptr<CDataset> dataset);
  void Reset() { *this = {}; }

  bool IsUsable() {
    if (dataset_ != nullptr && storage_.IsStale()) RefreshData();
    return dataset_ != nullptr;
  }

  // Null, null, no cells and no rows when the slot is not usable.
  CDataset* Dataset() { return IsUsable() ? dataset_.get() : nullptr; }
  std::byte* Data() { return IsUsable() ? data_ : nullptr; }
  const abi::Storage& Cells() {
    IsUsable();
    return storage_;
  }
  abi::RowRange Rows() { return IsUsable() ? rows_ : abi::RowRange{}; }

  // Such cells are laid out as abi::HeaderCell, and are no array of numbers.
  bool HasCellHeaders();

  // Borrows the cells again and fetches the used rows.
  bool RefreshData();
  void FlushRange(bool refetch, std::optional<std::int32_t> format = {});

  // Restricts this slot to some of the used rows, until it next changes the dataset's range.
  void SetRowRange(abi::RowRange rows);
  bool SetRange(abi::RowRange rows);
  bool Resize(int count);
  // Has the core trim missing rows; see CDataset::Trim.
  int ApplyRange(TrimSide side, std::int32_t options);

  void MarkModified() {
    if (dataset_ != nullptr) dataset_->MarkModified();
  }
  void SetReadOnly(bool readOnly);
  // False if the slot is usable and the core refuses assignments to its dataset.
  bool Commit();
  std::optional<std::string> GetLabel();
  int SendState();

 private:
  bool Take(std::unique_ptr<CDataset> dataset, std::optional<abi::CellKind> wanted);
  bool IsTypeOk() const;

  std::unique_ptr<CDataset> dataset_;
  std::optional<abi::CellKind> wanted_;
  std::byte* data_ = nullptr;
  abi::Storage storage_;
  abi::RowRange rows_;
  std::optional<abi::RowRange> restriction_;
};

// Gives the dataset of a slot another range format for as long as it lives.
class CDatasetModeSaver {
 public:
  CDatasetModeSaver(CDatasetSlot& slot, std::int32_t format) : slot_(slot) {
    if (CDataset* dataset = slot_.Dataset()) saved_ = dataset->SetFormat(format);
  }
  CDatasetModeSaver(const CDatasetModeSaver&) = delete;
  CDatasetModeSaver& operator=(const CDatasetModeSaver&) = delete;
  ~CDatasetModeSaver() {
    if (CDataset* dataset = slot_.Dataset()) dataset->SetFormat(saved_);
  }

 private:
  CDatasetSlot& slot_;
  std::int32_t saved_ = abi::kDefaultRangeFormat;
};

}  // namespace kavolt::value
