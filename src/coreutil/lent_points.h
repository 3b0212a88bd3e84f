// A dataset's points read in the memory that the core lends for its columns, so that a million
// points cost two loans instead of a million requests.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "abi/dataset_records.h"
#include "abi/host.h"
#include "abi/missing.h"
#include "abi/requests.h"
#include "coreutil/host_link.h"

namespace kavolt::coreutil {

// A column of doubles with the rows that it uses and those that it hides.
class LentNumbers {
 public:
  // None unless the core lends the column's cells as doubles.
  static std::optional<LentNumbers> Borrow(const HostLink& host, abi::DatasetHandle dataset);

  // Whether the core has moved or changed the cells since they were lent.
  bool IsStale() const { return storage_.IsStale(); }
  // The loan's record, which says when it is stale.
  const abi::Storage& Loan() const { return storage_; }

  // Rows first, ..., first + count - 1 into `values`, as At gives them.
  void CopyRows(int first, int count, double* values) const {
    if (!IsPlain(first, count)) {
      for (int i = 0; i < count; ++i) values[i] = At(first + i);
      return;
    }
    std::memcpy(values, cells_ + static_cast<std::size_t>(first) * sizeof(double),
                static_cast<std::size_t>(count) * sizeof(double));
  }

  // The cells of those rows where they can be read in place, as At gives them; otherwise null.
  const double* InPlace(int first, int count) const {
    const bool isAligned = reinterpret_cast<std::uintptr_t>(cells_) % alignof(double) == 0;
    if (!IsPlain(first, count) || !isAligned) return nullptr;
    return reinterpret_cast<const double*>(cells_) + first;
  }

  // Missing wherever the core would answer that the row holds no number.
  double At(int row) const {
    const bool isUsed = row >= used_.first && row < used_.end && row >= 0 && row < storage_.count;
    if (!isUsed || (storage_.mask != nullptr && storage_.mask[row] != 0)) return kMissingValue;
    double value;
    std::memcpy(&value, cells_ + static_cast<std::size_t>(row) * sizeof(double), sizeof value);
    return value;
  }

 private:
  // Used rows that are all there in the cells, none of them hidden.
  bool IsPlain(int first, int count) const {
    return storage_.mask == nullptr && first >= used_.first && first >= 0 && count >= 0 &&
           first + count <= used_.end && first + count <= storage_.count;
  }

  const std::uint8_t* cells_ = nullptr;
  abi::Storage storage_;
  abi::RowRange used_;
};

// The points as the core answers them one at a time: a point is missing where its x or its y is.
class LentPoints {
 public:
  static std::optional<LentPoints> Borrow(const HostLink& host, abi::DatasetHandle dataset);

  bool IsStale() const { return y_.IsStale() || (x_ && x_->IsStale()); }
  // The records of the loans, y first; an implicit x has none of its own.
  const abi::Storage& YLoan() const { return y_.Loan(); }
  const abi::Storage* XLoan() const { return x_ ? &x_->Loan() : nullptr; }

  // Missing where the core would answer so; the y of the row plays no part.
  double X(int row) const { return x_ ? x_->At(row) : implicitX_.start + row * implicitX_.step; }

  void CopyX(int first, int count, double* values) const {
    if (x_) return x_->CopyRows(first, count, values);
    for (int i = 0; i < count; ++i) values[i] = X(first + i);
  }

  void CopyY(int first, int count, double* values) const { y_.CopyRows(first, count, values); }

  // In place as LentNumbers::InPlace has them; an implicit x has no cells.
  const double* XInPlace(int first, int count) const {
    return x_ ? x_->InPlace(first, count) : nullptr;
  }
  const double* YInPlace(int first, int count) const { return y_.InPlace(first, count); }

  std::optional<abi::CellPoint> At(int row) const {
    const double y = y_.At(row);
    const double x = X(row);
    if (IsMissing(x) || IsMissing(y)) return std::nullopt;
    return abi::CellPoint{.row = row, .y = y, .x = x};
  }

 private:
  LentNumbers y_;
  std::optional<LentNumbers> x_;  // none for an implicit x
  abi::ImplicitX implicitX_;
};

}  // namespace kavolt::coreutil
