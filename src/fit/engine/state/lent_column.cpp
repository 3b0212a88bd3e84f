#include "fit/engine/state/lent_column.h"

#include "abi/missing.h"

namespace kavolt::fit {

bool LentColumn::Borrow(const coreutil::HostLink& host, abi::DatasetHandle dataset,
                        bool asX) const {
  const bool isCurrent = loan_ != Loan::NotAsked && borrowedFor_ == dataset && borrowedAsX_ == asX;
  if (isCurrent && loan_ == Loan::Refused) return false;
  if (isCurrent && !(asX ? points_->IsStale() : numbers_->IsStale())) return true;
  borrowedFor_ = dataset;
  borrowedAsX_ = asX;
  numbers_.reset();
  points_.reset();
  if (asX) {
    points_ = coreutil::LentPoints::Borrow(host, dataset);
  } else {
    numbers_ = coreutil::LentNumbers::Borrow(host, dataset);
  }
  loan_ = points_ || numbers_ ? Loan::Taken : Loan::Refused;
  return loan_ == Loan::Taken;
}

// Takes the loan first, where it can.
double LentColumn::ValueWithoutLoan(const coreutil::HostLink& host, abi::DatasetHandle dataset,
                                    int row, bool asX) const {
  if (Borrow(host, dataset, asX)) return asX ? points_->X(row) : numbers_->At(row);
  if (!asX) return host.ReadNumber(dataset, row).value_or(kMissingValue);
  abi::CellPoint point{.row = row};
  return host.Ask(abi::Request::ReadX, dataset, &point) ? point.x : kMissingValue;
}

void LentColumn::Values(const coreutil::HostLink& host, abi::DatasetHandle dataset,
                        std::span<const int> rows, double* values, bool asX) const {
  if (!Borrow(host, dataset, asX)) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      values[i] = ValueWithoutLoan(host, dataset, rows[i], asX);
    }
    return;
  }
  // Rows one after another, as a step of 1 gives them, are copied at once.
  const bool isRun = !rows.empty() && rows.back() - rows.front() + 1 == std::ssize(rows);
  const int first = isRun ? rows.front() : 0;
  const int count = static_cast<int>(rows.size());
  if (asX && isRun) {
    points_->CopyX(first, count, values);
  } else if (asX) {
    for (std::size_t i = 0; i < rows.size(); ++i) values[i] = points_->X(rows[i]);
  } else if (isRun) {
    numbers_->CopyRows(first, count, values);
  } else {
    for (std::size_t i = 0; i < rows.size(); ++i) values[i] = numbers_->At(rows[i]);
  }
}

}  // namespace kavolt::fit
