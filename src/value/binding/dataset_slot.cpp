#include "value/binding/dataset_slot.h"

#include <utility>

#include "value/module.h"

namespace kavolt::value {
namespace {

using abi::CellKind;

// Kinds with the same layout can stand in for each other. The sign of an integer does not matter.
CellKind LayoutOf(CellKind kind) {
  switch (kind) {
    case CellKind::Byte:
      return CellKind::Char;
    case CellKind::UShort:
      return CellKind::Short;
    case CellKind::UInt:
      return CellKind::Int;
    case CellKind::Mixed:
    case CellKind::Text:
      return CellKind::Double;
    default:
      return kind;
  }
}

}  // namespace

bool CDatasetSlot::Attach(std::unique_ptr<CDataset> dataset, CellKind wanted) {
  return Take(std::move(dataset), wanted);
}

bool CDatasetSlot::AttachAny(std::unique_ptr<CDataset> dataset) {
  return Take(std::move(dataset), std::nullopt);
}

bool CDatasetSlot::Take(std::unique_ptr<CDataset> dataset, std::optional<CellKind> wanted) {
  if (IsUsable() || dataset == nullptr || !dataset->IsBound()) return false;
  dataset_ = std::move(dataset);
  wanted_ = wanted;
  return RefreshData();
}

bool CDatasetSlot::IsTypeOk() const {
  return !wanted_ || LayoutOf(*wanted_) == LayoutOf(storage_.kind);
}

bool CDatasetSlot::HasCellHeaders() {
  return IsUsable() && (storage_.kind == CellKind::Mixed || storage_.kind == CellKind::Text);
}

bool CDatasetSlot::RefreshData() {
  if (dataset_ == nullptr) return false;
  data_ = static_cast<std::byte*>(dataset_->GetDataPointer(storage_));
  if (data_ == nullptr || !IsTypeOk()) {
    if (data_ != nullptr) ReportError(Error::InitFailed);
    Reset();
    return false;
  }
  dataset_->RefetchRange();
  rows_ = Intersect(dataset_->Rows(), {0, storage_.count});
  if (restriction_) rows_ = Intersect(rows_, *restriction_);
  dataset_->OnStorageChanged();
  return true;
}

void CDatasetSlot::FlushRange(bool refetch, std::optional<std::int32_t> format) {
  if (refetch) {
    RefreshData();
  } else if (IsUsable()) {
    dataset_->Flush(format);
  }
}

void CDatasetSlot::SetRowRange(abi::RowRange rows) {
  if (!IsUsable()) return;
  restriction_ = rows;
  RefreshData();
}

bool CDatasetSlot::SetRange(abi::RowRange rows) {
  if (!IsUsable() || rows.end < rows.first || !dataset_->SetRange(rows)) return false;
  restriction_.reset();
  return RefreshData();
}

bool CDatasetSlot::Resize(int count) {
  if (!IsUsable()) return false;
  if (count == storage_.count && count == rows_.end) return true;
  restriction_.reset();
  const bool resized = dataset_->Resize(count);
  return RefreshData() && resized;
}

int CDatasetSlot::ApplyRange(TrimSide side, std::int32_t options) {
  if (!IsUsable()) return -1;
  const int trimmed = dataset_->Trim(side, options);
  RefreshData();
  return trimmed;
}

void CDatasetSlot::SetReadOnly(bool readOnly) {
  if (IsUsable()) dataset_->SetRedraw(!readOnly);
}

bool CDatasetSlot::Commit() { return !IsUsable() || dataset_->Commit(); }

std::optional<std::string> CDatasetSlot::GetLabel() {
  return IsUsable() ? dataset_->GetLabel() : std::nullopt;
}

int CDatasetSlot::SendState() {
  const auto* state = dynamic_cast<const CStateDataset*>(Dataset());
  return state != nullptr ? state->SendState() : 0;
}

}  // namespace kavolt::value
