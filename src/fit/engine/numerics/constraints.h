// A system of linear constraints, and the projection of the varying parameters onto it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "fit/engine/numerics/constraint_parser.h"

namespace kavolt::fit {

// Except in ReduceConstraints, `values` are those of the varying parameters.
class LinearConstraints {
 public:
  // Forgets the system, so that its text is parsed again before the next use.
  void Reset() { *this = {}; }
  void Assign(std::vector<Constraint> rows) { parsed_ = std::move(rows); }
  bool IsParsed() const { return parsed_.has_value(); }
  int Count() const { return parsed_ ? static_cast<int>(parsed_->size()) : 0; }

  // Moves the fixed parameters to the right-hand side. Fails if no row has a varying parameter.
  FitError ReduceConstraints(std::span<const double> values, std::span<const int> varying);
  std::span<const Constraint> Effective() const { return effective_; }

  // Rows that hold with the effective ones until they are released, such as the bounds that a
  // step meets.
  void HoldAlso(std::span<const Constraint> rows);
  void Release();

  FitError CheckConstraints(std::span<const double> values) const;

  // Moves the values to the nearest point that satisfies the effective rows. `metric` is the
  // inverse of the matrix that measures the distance.
  FitError ProjectOntoConstraints(const Matrix& metric, std::span<double> values);

  // Projects, repeatedly if rounding demands it, and checks.
  FitError EnforceConstraints(std::span<double> values);

 private:
  static constexpr double kInitialDamping = 1e-7;

  std::optional<std::vector<Constraint>> parsed_;
  std::vector<Constraint> effective_;
  std::size_t held_ = 0;  // the rows of `effective_` that were there before HoldAlso
  bool fixedRowsHold_ = true;
  double damping_ = kInitialDamping;
};

}  // namespace kavolt::fit
