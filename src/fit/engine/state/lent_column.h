// A column of a fit's data, read from the memory that the core lends for it. The loan is taken
// again whenever the core has changed the cells, and where the core lends none, each row is asked
// for on its own.
#pragma once

#include <optional>
#include <span>

#include "abi/missing.h"
#include "coreutil/host_link.h"
#include "coreutil/lent_points.h"

namespace kavolt::fit {

class LentColumn {
 public:
  // The dataset's numbers, or with `asX` its x values; missing where the core would refuse the row.
  // The answer is a plain number, as it is wanted for every row of every pass.
  double Value(const coreutil::HostLink& host, abi::DatasetHandle dataset, int row,
               bool asX = false) const {
    const bool isLent = loan_ == Loan::Taken && borrowedFor_ == dataset && borrowedAsX_ == asX;
    if (isLent && !asX && !numbers_->IsStale()) return numbers_->At(row);
    if (isLent && asX && !points_->IsStale()) return points_->X(row);
    return ValueWithoutLoan(host, dataset, row, asX);
  }

  // The same for many rows; values[i] for rows[i].
  void Values(const coreutil::HostLink& host, abi::DatasetHandle dataset, std::span<const int> rows,
              double* values, bool asX = false) const;

  std::optional<double> Read(const coreutil::HostLink& host, abi::DatasetHandle dataset, int row,
                             bool asX = false) const {
    const double value = Value(host, dataset, row, asX);
    return IsMissing(value) ? std::nullopt : std::optional(value);
  }

  // The cells of rows first, ..., first + count - 1 in the core's own memory, where the core lends
  // them and they hold all those rows as Value gives them; otherwise null. They stay the cells
  // while the loan holds, and show whatever the core writes into them.
  const double* InPlace(const coreutil::HostLink& host, abi::DatasetHandle dataset, int first,
                        int count, bool asX = false) const {
    if (!Borrow(host, dataset, asX)) return nullptr;
    return asX ? points_->XInPlace(first, count) : numbers_->InPlace(first, count);
  }

  // The records of the loans behind the cells that InPlace gave, which say when those go stale:
  // one or two, written to `loans`; their count.
  int Loans(abi::Storage* loans) const {
    if (!borrowedAsX_) {
      loans[0] = numbers_->Loan();
      return 1;
    }
    loans[0] = points_->YLoan();
    const abi::Storage* x = points_->XLoan();
    if (x == nullptr) return 1;
    loans[1] = *x;
    return 2;
  }

  // A pass over the data takes its loans anew: the core counts only changes to the cells, and a
  // script between passes may give the dataset other x values.
  void Renew() const { loan_ = Loan::NotAsked; }

 private:
  enum class Loan : unsigned char { NotAsked, Refused, Taken };

  bool Borrow(const coreutil::HostLink& host, abi::DatasetHandle dataset, bool asX) const;
  double ValueWithoutLoan(const coreutil::HostLink& host, abi::DatasetHandle dataset, int row,
                          bool asX) const;

  mutable std::optional<coreutil::LentNumbers> numbers_;
  mutable std::optional<coreutil::LentPoints> points_;  // for the x values
  mutable abi::DatasetHandle borrowedFor_ = nullptr;
  mutable bool borrowedAsX_ = false;
  mutable Loan loan_ = Loan::NotAsked;
};

}  // namespace kavolt::fit
