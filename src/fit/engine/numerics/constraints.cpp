#include "fit/engine/numerics/constraints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavolt::fit {
namespace {

constexpr double kCheckTolerance = 1e-8;
constexpr double kEqualityTolerance = 1e-15;

double Residual(const Constraint& row, std::span<const double> values) {
  return Dot(row.coefficients, values) - row.bound;
}

// Strict relations are treated as their closures: a projection can only reach the boundary.
bool Holds(const Constraint& row, std::span<const double> values) {
  double largestTerm = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    largestTerm = std::max(largestTerm, std::abs(row.coefficients[k] * values[k]));
  }
  const double residual = Residual(row, values);
  const double excess = row.relation == Relation::Equal ? std::abs(residual) : residual;
  return excess <= kCheckTolerance * largestTerm;
}

bool HoldsExactly(const Constraint& row, std::span<const double> values) {
  const double residual = Residual(row, values);
  if (residual > 0) return false;
  if (row.relation != Relation::Equal) return true;
  double size = std::abs(row.bound);
  for (std::size_t k = 0; k < values.size(); ++k) size += std::abs(row.coefficients[k] * values[k]);
  return -residual <= kEqualityTolerance * size;
}

// The dual of the projection: with G = A M A' and the residuals r, minimise l'G l / 2 - r'l over
// multipliers l that are not negative for inequalities. An active-set method solves it.
class DualProblem {
 public:
  DualProblem(std::span<const Constraint> rows, Matrix gram, Vector residuals, double& damping)
      : rows_(rows),
        gram_(std::move(gram)),
        residuals_(std::move(residuals)),
        damping_(damping),
        multipliers_(rows.size()) {
    for (int j = 0; j < gram_.Rows(); ++j) {
      if (IsEquality(j)) active_.push_back(j);
    }
  }

  std::optional<Vector> Solve() {
    if (!Settle()) return std::nullopt;
    // Each round lowers the objective; the limit only guards against cycling through rounding.
    for (std::size_t round = 0; round < 3 * rows_.size() && ActivateWorstRow(); ++round) {
      if (!Settle()) return std::nullopt;
    }
    // Damped multipliers stop just short of the boundary, which a bound of zero never forgives.
    // Only redundant rows, which make the undamped system singular, have to make do with them.
    return SolveActive(0).value_or(multipliers_);
  }

 private:
  bool IsEquality(int j) const { return rows_[j].relation == Relation::Equal; }

  std::optional<Vector> SolveActive(double damping) const {
    const int n = static_cast<int>(active_.size());
    Matrix system(n, n);
    Vector right(n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) system(i, j) = gram_(active_[i], active_[j]);
      system(i, i) *= 1 + damping;
      right[i] = residuals_[active_[i]];
    }
    const std::optional<Vector> solution = SolveByFullPivoting(system, right);
    if (!solution) return std::nullopt;
    Vector multipliers(rows_.size());
    for (int i = 0; i < n; ++i) multipliers[active_[i]] = (*solution)[i];
    return multipliers;
  }

  std::optional<Vector> SolveDamped() {
    for (;; damping_ *= 10) {
      std::optional<Vector> solution = SolveActive(damping_);
      if (solution || damping_ >= 1) return solution;
    }
  }

  bool ActivateWorstRow() {
    int worst = -1;
    double worstExcess = 0;
    for (int j = 0; j < gram_.Rows(); ++j) {
      const double excess = residuals_[j] - Dot(gram_.Row(j), multipliers_);
      if (excess > worstExcess && std::ranges::find(active_, j) == active_.end()) {
        worst = j;
        worstExcess = excess;
      }
    }
    if (worst >= 0) active_.push_back(worst);
    return worst >= 0;
  }

  // Moves the multipliers toward the solution for the active rows. An inequality whose multiplier
  // reaches zero on the way is released there.
  bool Settle() {
    for (;;) {
      const std::optional<Vector> target = SolveDamped();
      if (!target) return false;
      int leaving = -1;
      double share = 1;
      for (int j : active_) {
        if (IsEquality(j) || (*target)[j] >= 0) continue;
        const double ratio = multipliers_[j] / (multipliers_[j] - (*target)[j]);
        if (ratio < share) {
          leaving = j;
          share = ratio;
        }
      }
      for (int j : active_) multipliers_[j] = share * (*target)[j] + (1 - share) * multipliers_[j];
      if (leaving < 0) return true;
      multipliers_[leaving] = 0;
      std::erase(active_, leaving);
    }
  }

  std::span<const Constraint> rows_;
  Matrix gram_;
  Vector residuals_;
  double& damping_;
  Vector multipliers_;
  std::vector<int> active_;
};

}  // namespace

FitError LinearConstraints::ReduceConstraints(std::span<const double> values,
                                              std::span<const int> varying) {
  effective_.clear();
  fixedRowsHold_ = true;
  damping_ = kInitialDamping;
  if (Count() == 0) return FitError::None;

  Vector fixedValues(values.begin(), values.end());
  for (int index : varying) fixedValues[index] = 0;
  for (const Constraint& row : *parsed_) {
    Constraint reduced{.relation = row.relation, .bound = -Residual(row, fixedValues) + 0.0};
    for (int index : varying) reduced.coefficients.push_back(row.coefficients[index]);
    if (std::ranges::any_of(reduced.coefficients, [](double c) { return c != 0; })) {
      effective_.push_back(std::move(reduced));
    } else {
      fixedRowsHold_ = fixedRowsHold_ && Holds(row, fixedValues);
    }
  }
  return effective_.empty() ? FitError::ConstraintsIneffective : FitError::None;
}

void LinearConstraints::HoldAlso(std::span<const Constraint> rows) {
  Release();
  held_ = effective_.size();
  effective_.insert(effective_.end(), rows.begin(), rows.end());
}

void LinearConstraints::Release() {
  if (held_ != 0) effective_.resize(held_);
  held_ = 0;
}

FitError LinearConstraints::CheckConstraints(std::span<const double> values) const {
  const bool hold = fixedRowsHold_ && std::ranges::all_of(effective_, [&](const Constraint& row) {
                      return Holds(row, values);
                    });
  return hold ? FitError::None : FitError::ConstraintsViolated;
}

FitError LinearConstraints::ProjectOntoConstraints(const Matrix& metric, std::span<double> values) {
  const auto holds = [&](const Constraint& row) { return HoldsExactly(row, values); };
  if (std::ranges::all_of(effective_, holds)) return FitError::None;

  const int count = static_cast<int>(effective_.size());
  std::vector<Vector> directions;
  Vector residuals;
  Matrix gram(count, count);
  for (int j = 0; j < count; ++j) {
    directions.push_back(Multiply(metric, effective_[j].coefficients));
    residuals.push_back(Residual(effective_[j], values));
    for (int i = 0; i < count; ++i) gram(i, j) = Dot(effective_[i].coefficients, directions[j]);
  }

  const std::optional<Vector> multipliers =
      DualProblem(effective_, std::move(gram), std::move(residuals), damping_).Solve();
  if (!multipliers) return FitError::InversionFailed;

  for (std::size_t k = 0; k < values.size(); ++k) {
    double size = std::abs(values[k]);
    for (int j = 0; j < count; ++j) {
      const double step = (*multipliers)[j] * directions[j][k];
      values[k] -= step;
      size += std::abs(step);
    }
    // What is left of a cancellation is noise, and would fail the relative test against zero.
    if (std::abs(values[k]) <= 4 * std::numeric_limits<double>::epsilon() * size) values[k] = 0;
  }
  return FitError::None;
}

FitError LinearConstraints::EnforceConstraints(std::span<double> values) {
  if (effective_.empty()) return FitError::None;
  const Matrix identity = Matrix::Identity(static_cast<int>(values.size()));
  for (std::size_t round = 0; round <= std::max(effective_.size(), values.size()); ++round) {
    const FitError error = ProjectOntoConstraints(identity, values);
    if (error != FitError::None) return error;
    if (CheckConstraints(values) == FitError::None) return FitError::None;
  }
  return FitError::ConstraintsViolated;
}

}  // namespace kavolt::fit
