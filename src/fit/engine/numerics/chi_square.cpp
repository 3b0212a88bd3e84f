#include "fit/engine/numerics/chi_square.h"

#include <cmath>

#include "fit/engine/numerics/evaluator.h"
#include "fit/engine/state/bound_code.h"

namespace kavolt::fit {
namespace {

// Beyond these a square, or a sum of squares, is about to overflow.
constexpr double kLargestValue = 1e153;
constexpr double kLargestSum = 1.7e307;
constexpr double kSmallestValue = 1e-153;
constexpr double kSmallestDivisor = 1.7e-307;

bool IsModerate(double value) { return std::abs(value) <= kLargestValue; }

// What a point's weight is made from: its variance, or for direct weighting the weight itself.
// Where the weight dataset has no value, the last point's stands in.
double WeightSource(const HostLink& host, const Dependent& dependent, int row) {
  if (dependent.weighting == Weighting::Statistical) return std::abs(dependent.y);
  const std::optional<double> value = host.ReadNumber(dependent.weights, row);
  if (!value) return dependent.lastUsableWeight;
  return dependent.weighting == Weighting::Direct ? *value : *value * *value;
}

double WeightFrom(Dependent& dependent, double source) {
  dependent.lastUsableWeight = source;
  return dependent.weighting == Weighting::Direct ? source : 1 / source;
}

bool IsTooSmall(const Dependent& dependent, double source, double smallest) {
  return dependent.weighting != Weighting::Direct && source < smallest;
}

class SquareSums {
 public:
  // False on overflow.
  bool Add(double y, double fitted, double weight) {
    const double residual = y - fitted;
    const double size = std::abs(y) + std::abs(fitted);
    // Compensated, since the stop rule compares sums that differ in their last digits.
    const double term = residual * weight * residual - lostDigits_;
    const double sum = residuals_ + term;
    lostDigits_ = (sum - residuals_) - term;
    residuals_ = sum;
    sizes_ += size * size * weight;
    ++points_;
    // The residual is at most `size`, so these tests cover its sum too.
    return IsModerate(size) && IsModerate(size * weight) && sizes_ <= kLargestSum;
  }

  double Residuals() const { return residuals_; }

  FitError Finish(FitError error, int varyingCount, ChiSquare& result) const {
    if (error == FitError::GeneralFailure) {
      result = {kMissingValue, kMissingValue, kMissingValue, points_};
    }
    if (error != FitError::None) return error;
    const int degrees = points_ - varyingCount;
    result = {.ssr = residuals_,
              .reduced = degrees > 0 ? residuals_ / degrees : kMissingValue,
              .ssrRatio = sizes_ != 0 ? residuals_ / sizes_ : 0,
              .points = points_};
    return points_ > 0 ? FitError::None : FitError::TooFewPoints;
  }

 private:
  double residuals_ = 0;
  double lostDigits_ = 0;
  double sizes_ = 0;
  int points_ = 0;
};

// The weighted sum of squares of y about its mean. Measuring from the first y keeps the digits
// that a large common offset would cancel.
class Spread {
 public:
  void Add(double y, double weight) {
    if (!origin_) origin_ = y;
    const double offset = y - *origin_;
    weights_ += weight;
    sum_ += weight * offset;
    squares_ += weight * offset * offset;
  }

  double Value() const { return weights_ != 0 ? squares_ - sum_ * (sum_ / weights_) : 0; }

 private:
  std::optional<double> origin_;
  double weights_ = 0;
  double sum_ = 0;
  double squares_ = 0;
};

// One fit set's share of the normal equations, over the parameters that it uses.
class NormalBlock {
 public:
  explicit NormalBlock(std::span<const int> columns)
      : columns_(columns),
        alpha_(columns.size() * (columns.size() + 1) / 2),
        beta_(columns.size()) {}

  // False on overflow.
  bool Add(std::span<const double> gradient, double residual, double weight) {
    double* cell = alpha_.data();
    for (std::size_t k = 0; k < gradient.size(); ++k) {
      const double weighted = weight * gradient[k];
      if (!IsModerate(gradient[k]) || !IsModerate(weighted)) return false;
      for (std::size_t l = 0; l <= k; ++l) *cell++ += weighted * gradient[l];
      beta_[k] += weighted * residual;
    }
    return true;
  }

  void AddTo(Matrix& alpha, Vector& beta) const {
    const double* cell = alpha_.data();
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      for (std::size_t l = 0; l <= k; ++l) {
        alpha(columns_[l], columns_[k]) = alpha(columns_[k], columns_[l]) += *cell++;
      }
      beta[columns_[k]] += beta_[k];
    }
  }

 private:
  std::span<const int> columns_;
  Vector alpha_;  // the lower triangle, row by row
  Vector beta_;
};

void WriteLiveFitValues(FitObject& fit, int set, const Evaluator& evaluator, bool valid) {
  const int row = fit.iteration.curRow;
  for (const Dependent& dependent : fit.data.DependentsOf(set)) {
    fit.host.WriteNumber(dependent.curves.onData, row, valid ? dependent.fitted : kMissingValue);
    for (int peak = 0; DatasetHandle curve : dependent.curves.peaks) {
      fit.host.WriteNumber(curve, row, valid ? evaluator.Peak(peak++) : kMissingValue);
    }
  }
}

// Evaluates each row of a set that has its x values, and hands `addPoint` each dependent that has
// a point there, with its position in the set.
FitError ForEachPoint(FitObject& fit, int set, const Evaluator& evaluator, LiveValues live,
                      auto evaluate, auto addPoint) {
  const HostLink host = fit.host;
  const auto [rows, step] = fit.data.sets[set];
  const std::span<Dependent> dependents = fit.data.DependentsOf(set);
  const bool writes = live == LiveValues::Write && dependents.front().curves.onData != nullptr;

  for (std::int64_t next = rows.first; next < rows.end; next += step) {
    if (host.IsStopRequested()) return FitError::Stopped;
    const int row = fit.iteration.curRow = static_cast<int>(next);
    const RowContent content = fit.data.ReadFitDataRow(host, set, row);
    const bool valid = content != RowContent::NoX && evaluate();
    if (writes) WriteLiveFitValues(fit, set, evaluator, valid);
    if (!valid || content == RowContent::NoY || !fit.data.VariablesInRange(set, row)) continue;

    for (std::size_t j = 0; j < dependents.size(); ++j) {
      if (!dependents[j].rows.Contains(row)) continue;
      const FitError error = addPoint(dependents[j], static_cast<int>(j), row);
      if (error != FitError::None) return error;
    }
  }
  return FitError::None;
}

FitError SumSquares(FitObject& fit, int set, LiveValues live, SquareSums& sums) {
  Evaluator evaluator(fit, set);
  const auto evaluate = [&] { return evaluator.EvaluateFitFunction(); };
  return ForEachPoint(fit, set, evaluator, live, evaluate, [&](Dependent& point, int, int row) {
    double weight = 1;
    if (point.weighting != Weighting::None) {
      const double source = WeightSource(fit.host, point, row);
      const bool usable = !IsTooSmall(point, source, kSmallestDivisor);
      weight = WeightFrom(point, usable ? source : point.lastUsableWeight);
    }
    return sums.Add(point.y, point.fitted, weight) ? FitError::None : FitError::GeneralFailure;
  });
}

FitError SumNormalEquations(FitObject& fit, int set, SquareSums& sums, Spread& spread) {
  Evaluator evaluator(fit, set);
  NormalBlock block(evaluator.Columns());
  const bool notifies = ChangeTimingOf(fit) == ChangeTiming::EachStep;
  const auto evaluate = [&] {
    if (!evaluator.EvaluateWithJacobian()) return false;
    if (notifies) RunOnParamChange(fit, ChangeTiming::EachStep);
    return true;
  };
  const auto addPoint = [&](Dependent& point, int position, int row) {
    double weight = 1;
    if (point.weighting != Weighting::None) {
      const double source = WeightSource(fit.host, point, row);
      if (IsTooSmall(point, source, kSmallestValue)) {
        return point.weighting == Weighting::Statistical ? FitError::ZeroValue
                                                         : FitError::ZeroError;
      }
      weight = WeightFrom(point, source);
    }
    spread.Add(point.y, weight);
    const bool fits = sums.Add(point.y, point.fitted, weight) &&
                      block.Add(evaluator.JacobianRow(position), point.y - point.fitted, weight);
    return fits ? FitError::None : FitError::GeneralFailure;
  };
  const FitError error = ForEachPoint(fit, set, evaluator, LiveValues::Write, evaluate, addPoint);
  block.AddTo(fit.statistics.alpha, fit.statistics.beta);
  return error;
}

}  // namespace

FitError ComputeChiSquare(FitObject& fit, ChiSquare& result, LiveValues live) {
  SquareSums sums;
  FitError error = FitError::None;
  for (int set = 0; set < fit.data.SetCount() && error == FitError::None; ++set) {
    error = SumSquares(fit, set, live, sums);
  }
  return sums.Finish(error, fit.parameters.VaryingCount(), result);
}

FitError AccumulateNormalEquations(FitObject& fit) {
  fit.ShowStatus(abi::FitStatus::NormalEquations, std::to_string(fit.iteration.sincePreparation));
  FitStatistics& statistics = fit.statistics;
  const int count = fit.parameters.VaryingCount();
  statistics.values.assign(fit.parameters.Values().begin(), fit.parameters.Values().end());
  statistics.varying = fit.parameters.Varying();
  statistics.alpha = statistics.varCov = Matrix(count, count);
  statistics.beta = Vector(count);
  statistics.stale = true;  // until the covariance follows

  SquareSums sums;
  Spread spread;
  FitError error = FitError::None;
  for (int set = 0; set < fit.data.SetCount() && error == FitError::None; ++set) {
    error = SumNormalEquations(fit, set, sums, spread);
  }
  if (error == FitError::None) {
    statistics.cod = spread.Value() != 0 ? 1 - sums.Residuals() / spread.Value() : 0;
    statistics.cor = statistics.cod > 0 ? std::sqrt(statistics.cod) : 0;
  }
  fit.ShowStatus(abi::FitStatus::None);
  return sums.Finish(error, count, statistics.chiSquare);
}

}  // namespace kavolt::fit
