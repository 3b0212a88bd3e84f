#include "fit/engine/numerics/chi_square.h"

#include <algorithm>
#include <cmath>

#include "fit/engine/numerics/block_sums.h"
#include "fit/engine/numerics/evaluator.h"
#include "fit/engine/state/bound_code.h"

namespace kavolt::fit {
namespace {

// Below these a weight cannot be formed.
constexpr double kSmallestValue = 1e-153;
constexpr double kSmallestDivisor = 1.7e-307;

// What a point's weight is made from: its variance, or for direct weighting the weight itself.
// Where the weight dataset has no value, the last point's stands in.
double WeightSource(const HostLink& host, const Dependent& dependent, int row) {
  if (dependent.weighting == Weighting::Statistical) return std::abs(dependent.y);
  const std::optional<double> value = dependent.weightColumn.Read(host, dependent.weights, row);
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

FitError Finish(const SquareSums& sums, FitError error, int varyingCount, ChiSquare& result) {
  const int points = sums.Points();
  if (error == FitError::GeneralFailure) {
    result = {kMissingValue, kMissingValue, kMissingValue, points};
  }
  if (error != FitError::None) return error;
  const int degrees = points - varyingCount;
  result = {.ssr = sums.Residuals(),
            .reduced = degrees > 0 ? sums.Residuals() / degrees : kMissingValue,
            .ssrRatio = sums.Sizes() != 0 ? sums.Residuals() / sums.Sizes() : 0,
            .points = points};
  return points > 0 ? FitError::None : FitError::TooFewPoints;
}

void WriteLiveFitValues(FitObject& fit, int set, const Evaluator& evaluator, bool valid) {
  const int row = fit.iteration.curRow;
  for (const Dependent& dependent : fit.data.DependentsOf(set)) {
    fit.host.WriteNumber(dependent.curves.onData, row, valid ? dependent.fitted : kMissingValue);
    for (int peak = 0; DatasetHandle curve : dependent.curves.peaks) {
      fit.host.WriteNumber(curve, row, valid ? evaluator.Peak(peak++) : kMissingValue);
    }
  }
}

bool WritesLiveValues(FitObject& fit, int set, LiveValues live) {
  return live == LiveValues::Write && fit.data.DependentsOf(set).front().curves.onData != nullptr;
}

// Evaluates each row of a set that has its x values, and hands `addPoint` each dependent that has
// a point there, with its position in the set. The points gather in `block`, whose sums `flush`
// forms whenever it is full and at the end. A failure of the sums comes before any later one.
FitError ForEachPoint(FitObject& fit, int set, const Evaluator& evaluator, LiveValues live,
                      PointBlock& block, auto evaluate, auto addPoint, auto flush) {
  const HostLink host = fit.host;
  const auto [rows, step] = fit.data.sets[set];
  const std::span<Dependent> dependents = fit.data.DependentsOf(set);
  const bool writes = WritesLiveValues(fit, set, live);
  fit.data.RenewLoans();
  const auto flushFirst = [&](FitError error) {
    const FitError sums = flush();
    return sums != FitError::None ? sums : error;
  };

  for (std::int64_t next = rows.first; next < rows.end; next += step) {
    if (host.IsStopRequested()) return flushFirst(FitError::Stopped);
    const int row = fit.iteration.curRow = static_cast<int>(next);
    const RowContent content = fit.data.ReadFitDataRow(host, set, row);
    const bool valid = content != RowContent::NoX && evaluate();
    if (writes) WriteLiveFitValues(fit, set, evaluator, valid);
    if (!valid || content == RowContent::NoY || !fit.data.VariablesInRange(set, row)) continue;

    for (std::size_t j = 0; j < dependents.size(); ++j) {
      if (!dependents[j].rows.Contains(row)) continue;
      const FitError error = addPoint(dependents[j], static_cast<int>(j), row);
      if (error != FitError::None) return flushFirst(error);
      if (!block.IsFull()) continue;
      if (const FitError sums = flush(); sums != FitError::None) return sums;
    }
  }
  return flush();
}

// The same for a function that serves blocks, where nothing needs a point's values on its own and
// no code runs between the rows: the rows that would give points are read together, evaluated
// together, and handed to `addPoint` in order. The question whether to stop is still asked before
// every row, and rows from the first that it stops at are left out.
FitError ForEachPointByBlocks(FitObject& fit, int set, Evaluator& evaluator, bool derivatives,
                              PointBlock& block, auto addPoint, auto flush) {
  const HostLink host = fit.host;
  const auto [rows, step] = fit.data.sets[set];
  Dependent& dependent = fit.data.DependentsOf(set).front();
  Independent& variable = fit.data.VariablesOf(set).front();
  fit.data.RenewLoans();
  const auto flushFirst = [&](FitError error) {
    const FitError sums = flush();
    return sums != FitError::None ? sums : error;
  };
  const auto isInRange = [&](int row, double x) {
    const bool inside = variable.byValue ? x >= variable.values.begin && x <= variable.values.end
                                         : variable.rows.Contains(row);
    return inside && dependent.rows.Contains(row);
  };

  std::vector<int> run(kBlockPoints), keptRows;
  Vector runX(kBlockPoints), runY(kBlockPoints), keptX, keptY;
  // The rows of a run that give points, and their values.
  std::span<const int> points;
  std::span<const double> x, y;
  Evaluator::BlockValues values;
  // Unweighted points that all have values go over a run at a time.
  const auto addAll = [&] {
    for (std::size_t first = 0; first < points.size();) {
      const int count = std::min<int>(block.Room(), static_cast<int>(points.size() - first));
      block.AddRun(y.data(), values.fitted.data(), values.columns.data(), first, count);
      first += count;
      if (!block.IsFull()) continue;
      if (const FitError sums = flush(); sums != FitError::None) return sums;
    }
    dependent.y = y.back();
    dependent.fitted = values.fitted.back();
    return FitError::None;
  };
  const auto evaluatePoints = [&] {
    if (points.empty()) return FitError::None;
    evaluator.EvaluateBlock(x, derivatives, values);
    if (dependent.weighting == Weighting::None && values.allUsable) return addAll();
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (values.usable[i] == 0) continue;
      dependent.y = y[i];
      dependent.fitted = values.fitted[i];
      const FitError error = addPoint(dependent, values, i, points[i]);
      if (error != FitError::None) return flushFirst(error);
      if (!block.IsFull()) continue;
      if (const FitError sums = flush(); sums != FitError::None) return sums;
    }
    return FitError::None;
  };
  const auto givesPoint = [&](std::size_t i) {
    return !IsMissing(runX[i]) && !IsMissing(runY[i]) && isInRange(run[i], runX[i]);
  };
  // Usually every row of a run gives a point, and the run is taken as it is.
  const auto keepPoints = [&](std::size_t count) {
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) all = all && givesPoint(i);
    if (all) {
      points = {run.data(), count};
      x = {runX.data(), count};
      y = {runY.data(), count};
      return;
    }
    keptRows.clear();
    keptX.clear();
    keptY.clear();
    for (std::size_t i = 0; i < count; ++i) {
      if (!givesPoint(i)) continue;
      keptRows.push_back(run[i]);
      keptX.push_back(runX[i]);
      keptY.push_back(runY[i]);
    }
    points = keptRows;
    x = keptX;
    y = keptY;
  };

  for (std::int64_t next = rows.first; next < rows.end;) {
    std::size_t count = 0;
    bool stopped = false;
    for (; next < rows.end && count < run.size(); next += step) {
      if ((stopped = host.IsStopRequested())) break;
      run[count++] = static_cast<int>(next);
    }
    const std::span<const int> runRows(run.data(), count);
    dependent.yColumn.Values(host, dependent.dataset, runRows, runY.data());
    variable.column.Values(host, variable.dataset, runRows, runX.data(), variable.implicitX);
    keepPoints(count);
    if (count > 0) {
      fit.iteration.curRow = run[count - 1];
      variable.x = runX[count - 1];
    }
    if (const FitError error = evaluatePoints(); error != FitError::None) return error;
    if (stopped) return flushFirst(FitError::Stopped);
  }
  return flush();
}

FitError SumSquares(FitObject& fit, int set, LiveValues live, SquareSums& sums) {
  Evaluator evaluator(fit, set);
  PointBlock block(0);
  const auto evaluate = [&] { return evaluator.EvaluateFitFunction(); };
  const auto addPoint = [&](Dependent& point, int, int row) {
    double weight = 1;
    if (point.weighting != Weighting::None) {
      const double source = WeightSource(fit.host, point, row);
      const bool usable = !IsTooSmall(point, source, kSmallestDivisor);
      weight = WeightFrom(point, usable ? source : point.lastUsableWeight);
    }
    block.Add(point.y, point.fitted, weight);
    return FitError::None;
  };
  const auto flush = [&] {
    const int count = block.Count();
    const bool fits = sums.Add(block, count) == count;
    block.Clear();
    return fits ? FitError::None : FitError::GeneralFailure;
  };
  if (evaluator.ServesBlocks(false) && !WritesLiveValues(fit, set, live)) {
    const auto addBlockPoint = [&](Dependent& point, const Evaluator::BlockValues&, std::size_t,
                                   int row) { return addPoint(point, 0, row); };
    return ForEachPointByBlocks(fit, set, evaluator, false, block, addBlockPoint, flush);
  }
  return ForEachPoint(fit, set, evaluator, live, block, evaluate, addPoint, flush);
}

FitError SumNormalEquations(FitObject& fit, int set, SquareSums& sums, Spread& spread) {
  Evaluator evaluator(fit, set);
  PointBlock block(static_cast<int>(evaluator.Columns().size()));
  NormalSums normal(evaluator.Columns());
  const bool notifies = ChangeTimingOf(fit) == ChangeTiming::EachStep;
  const auto evaluate = [&] {
    if (!evaluator.EvaluateWithJacobian()) return false;
    if (notifies) RunOnParamChange(fit, ChangeTiming::EachStep);
    return true;
  };
  // Weighs a point, and hands the weight to `addToBlock`; a weight that cannot be formed fails.
  const auto addWeighted = [&](Dependent& point, int row, auto addToBlock) {
    double weight = 1;
    if (point.weighting != Weighting::None) {
      const double source = WeightSource(fit.host, point, row);
      if (IsTooSmall(point, source, kSmallestValue)) {
        return point.weighting == Weighting::Statistical ? FitError::ZeroValue
                                                         : FitError::ZeroError;
      }
      weight = WeightFrom(point, source);
    }
    addToBlock(weight);
    return FitError::None;
  };
  const auto addPoint = [&](Dependent& point, int position, int row) {
    return addWeighted(point, row, [&](double weight) {
      block.Add(point.y, point.fitted, weight, evaluator.JacobianRow(position).data());
    });
  };
  const auto addBlockPoint = [&](Dependent& point, const Evaluator::BlockValues& values,
                                 std::size_t index, int row) {
    return addWeighted(point, row, [&](double weight) {
      block.Add(point.y, point.fitted, weight, values.columns.data(), index);
    });
  };
  // A point's sum of squares is tested before its derivatives.
  const auto flush = [&] {
    const int count = block.Count();
    const int overflow = normal.FirstOverflow(block);
    const int tested = std::min(overflow + 1, count);
    const bool fits = sums.Add(block, tested) == tested && overflow == count;
    if (fits) {
      normal.Add(block);
      spread.Add(block);
    }
    block.Clear();
    return fits ? FitError::None : FitError::GeneralFailure;
  };
  const bool byBlocks =
      evaluator.ServesBlocks(true) && !notifies && !WritesLiveValues(fit, set, LiveValues::Write);
  const FitError error =
      byBlocks
          ? ForEachPointByBlocks(fit, set, evaluator, true, block, addBlockPoint, flush)
          : ForEachPoint(fit, set, evaluator, LiveValues::Write, block, evaluate, addPoint, flush);
  normal.AddTo(fit.statistics.alpha, fit.statistics.beta);
  return error;
}

}  // namespace

FitError ComputeChiSquare(FitObject& fit, ChiSquare& result, LiveValues live) {
  SquareSums sums;
  FitError error = FitError::None;
  for (int set = 0; set < fit.data.SetCount() && error == FitError::None; ++set) {
    error = SumSquares(fit, set, live, sums);
  }
  return Finish(sums, error, fit.parameters.VaryingCount(), result);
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
  return Finish(sums, error, count, statistics.chiSquare);
}

}  // namespace kavolt::fit
