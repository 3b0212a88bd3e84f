#include "coreutil/lent_points.h"

namespace kavolt::coreutil {

using abi::Request;

std::optional<LentNumbers> LentNumbers::Borrow(const HostLink& host, abi::DatasetHandle dataset) {
  if (dataset == nullptr) return std::nullopt;
  LentNumbers column;
  column.cells_ = host.Send<const std::uint8_t*>(Request::LendStorage, dataset, &column.storage_);
  const bool isDoubles =
      column.storage_.kind == abi::CellKind::Double && column.storage_.cellSize == sizeof(double);
  if (column.cells_ == nullptr || !isDoubles) return std::nullopt;
  abi::Binding used;
  if (!host.Ask(Request::GetUsedRows, dataset, &used)) return std::nullopt;
  column.used_ = {used.first, used.end};
  return column;
}

std::optional<LentPoints> LentPoints::Borrow(const HostLink& host, abi::DatasetHandle dataset) {
  auto y = LentNumbers::Borrow(host, dataset);
  if (!y) return std::nullopt;
  LentPoints points;
  points.y_ = *y;
  const auto x = host.Send<abi::DatasetHandle>(Request::GetX, dataset, &points.implicitX_);
  if (x != nullptr) {
    points.x_ = LentNumbers::Borrow(host, x);
    if (!points.x_) return std::nullopt;
  }
  return points;
}

}  // namespace kavolt::coreutil
