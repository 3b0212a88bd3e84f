#include "fit/engine/output/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "fit/engine/numerics/bands.h"
#include "fit/engine/numerics/block_sums.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/problem/evaluator.h"
#include "platform/integers.h"

namespace kavolt::fit {
namespace {

using abi::PlotKind;
using abi::Request;

constexpr int kRowComputedFlags = 63;

// A curve has only the first.
std::array<DatasetHandle, 2> TargetsOf(const FitObject& fit, int dependent, CurveKind kind) {
  const Curves& curves = fit.data.dependents[dependent].curves;
  std::array<DatasetHandle, 2> targets{};
  if (kind == CurveKind::Fit) targets = {curves.fit};
  if (kind == CurveKind::OnData) targets = {curves.onData};
  if (kind == CurveKind::Confidence) targets = {curves.lowerConfidence, curves.upperConfidence};
  if (kind == CurveKind::Prediction) targets = {curves.lowerPrediction, curves.upperPrediction};
  for (DatasetHandle& target : targets) {
    if (!DatasetExists(fit.host, target)) target = nullptr;
  }
  return targets;
}

ValueRange GridRange(const Independent& variable) {
  const ValueRange& chosen = variable.grid.range;
  return {IsMissing(chosen.begin) ? variable.values.begin : chosen.begin,
          IsMissing(chosen.end) ? variable.values.end : chosen.end};
}

double Between(const ValueRange& range, int step, int points) {
  return std::lerp(range.begin, range.end, static_cast<double>(step) / (points - 1));
}

// Makes one dependent's curve, or the two of a band.
class CurveWriter {
 public:
  CurveWriter(FitObject& fit, int dependent, CurveKind kind, BandForm form)
      : fit_(fit),
        host_(fit.host),
        index_(dependent),
        set_(fit.data.FitSetOfDataset(dependent)),
        dependent_(fit.data.dependents[dependent]),
        variables_(fit.data.VariablesOf(set_)),
        kind_(kind),
        form_(form),
        targets_(TargetsOf(fit, dependent, kind)),
        evaluator_(fit, set_),
        withPeaks_(!IsBand() && fit.bound->IsYes(Keyword::PeaksAfterFitting)) {}

  FitError Make() {
    const bool hasWork = targets_[0] || targets_[1] || !dependent_.curves.peaks.empty();
    if (const FitError error = hasWork ? Fill() : FitError::None; error != FitError::None) {
      return error;
    }
    if (!fit_.curves.simulating) ActivateFitGraph(fit_);
    PlotAll();
    return FitError::None;
  }

 private:
  bool IsBand() const { return kind_ == CurveKind::Confidence || kind_ == CurveKind::Prediction; }

  FitError Fill() {
    switch (fit_.curves.xMode) {
      case XMode::DataRows:
        return OnDataRows();
      case XMode::Uniform:
        return OnUniformSteps();
      case XMode::FuncXRows:
        return OnFuncXRows();
      case XMode::DataRange:
        return OnDataRange();
      case XMode::Grid:
        return OnGrid(GridRange(fit_.data.MainVariableOf(index_)));
      default:
        return FitError::None;
    }
  }

  // `moveTo` sets the variables for a row. `linkX` is the request that gives a dataset its x.
  FitError FillRows(RowRange rows, Request linkX, const void* x, auto moveTo) {
    rows_ = rows;
    for (DatasetHandle target : targets_) {
      if (target == nullptr) continue;
      if (kind_ != CurveKind::OnData) host_.Send(Request::PrepareOutput, target);
      host_.Send(linkX, target, x);
      if (!host_.Ask(Request::SetRows, target, &rows))
        return fit_.errors.Fail("The curve has too many points.");
    }
    if (TakeFilledRows(rows)) return ReportFilledRows(rows, moveTo);
    if (ServesRuns()) return FillRunsOfRows(rows, moveTo);
    for (int row = rows.first; row < rows.end; ++row) {
      if (host_.IsStopRequested()) return FitError::Stopped;
      fit_.iteration.curRow = row;
      moveTo(row);
      ComputeCurvePoint(row);
      TellComputed(row);
    }
    return FitError::None;
  }

  // Rows that hold their values already are only asked about and reported, and the records are
  // left as the last row that is reached leaves them.
  // The host and the row are held where the loop keeps them.
  FitError ReportFilledRows(RowRange rows, auto moveTo) {
    FitError result = FitError::None;
    const HostLink host = host_;
    int& current = fit_.iteration.curRow;
    int row = rows.first;
    for (; row < rows.end; ++row) {
      if (host.IsStopRequested()) {
        result = FitError::Stopped;
        break;
      }
      current = row;
      if (toldRows_)
        toldRows_ = host.Send(Request::RowComputed, row, kRowComputedFlags) != kUnheard;
    }
    if (row > rows.first) moveTo(row - 1);
    return result;
  }

  // Whether the pass just made has left each of `rows` of the curve on the data as making it would;
  // the pass's mark is taken either way.
  bool TakeFilledRows(RowRange rows) {
    if (kind_ != CurveKind::OnData || fit_.curves.xMode != XMode::DataRows) return false;
    const RowRange filled = std::exchange(dependent_.curves.filledOnData, {});
    return !WritesPeaks() && abi::Intersect(filled, rows) == rows;
  }

  // Whether each point's peaks go to curves of their own as well.
  bool WritesPeaks() const { return withPeaks_ && !dependent_.curves.peaks.empty(); }

  // A plain curve of a function that serves blocks needs no point's values on their own.
  bool ServesRuns() const { return !IsBand() && !WritesPeaks() && evaluator_.ServesBlocks(false); }

  // The same rows as one at a time, evaluated a run at once: each row is still asked about
  // stopping before it is placed, and reported as computed, in order, once its value is written.
  FitError FillRunsOfRows(RowRange rows, auto moveTo) {
    const Independent& variable = variables_.front();
    const bool onData = fit_.curves.xMode == XMode::DataRows;
    for (int next = rows.first; next < rows.end;) {
      run_.clear();
      runAllX_.clear();
      bool stopped = false;
      for (; next < rows.end && std::ssize(run_) < kBlockPoints; ++next) {
        if ((stopped = host_.IsStopRequested())) break;
        fit_.iteration.curRow = next;
        run_.push_back(next);
        if (onData) continue;
        moveTo(next);
        runAllX_.push_back(variable.x);
      }
      if (onData) ReadRunOfData(moveTo);
      allHaveX_ = std::ranges::none_of(runAllX_, IsMissing);
      if (!allHaveX_) {
        runX_.clear();
        std::ranges::remove_copy_if(runAllX_, std::back_inserter(runX_), IsMissing);
      }
      const std::span<const double> x = allHaveX_ ? runAllX_ : runX_;
      if (!x.empty()) evaluator_.EvaluateBlock(x, false, runValues_);
      WriteRun();
      if (stopped) return FitError::Stopped;
    }
    return FitError::None;
  }

  // The x of the fitted data are read for the whole run, and the records are left as the last row
  // leaves them.
  void ReadRunOfData(auto moveTo) {
    if (run_.empty()) return;
    const Independent& variable = variables_.front();
    runAllX_.resize(run_.size());
    variable.column.Values(host_, variable.dataset, run_, runAllX_.data(), variable.implicitX);
    moveTo(run_.back());
  }

  // The rows without x have no point in the block; a value that the function could not give is
  // missing, and the last that it gave stays in the record, as after single points. The run's
  // values go to the curve together, before its rows are reported.
  void WriteRun() {
    if (run_.empty()) return;
    std::span<const double> curve = runValues_.fitted;
    if (allHaveX_ && runValues_.allUsable) {
      dependent_.fitted = runValues_.fitted.back();
    } else {
      runCurve_.clear();
      std::size_t point = 0;
      for (const double x : runAllX_) {
        double value = kMissingValue;
        if (!IsMissing(x)) {
          if (runValues_.usable[point] != 0) value = dependent_.fitted = runValues_.fitted[point];
          ++point;
        }
        runCurve_.push_back(value);
      }
      curve = runCurve_;
    }
    if (targets_[0] != nullptr) host_.WriteNumbers(targets_[0], run_.front(), curve);
    for (const int row : run_) TellComputed(row);
  }

  // The news of each row that is computed, which a host that does not know it is not told again
  // for the rest of the curve.
  static constexpr abi::Word kUnheard = abi::kUnknownRequest;
  void TellComputed(int row) {
    if (toldRows_) toldRows_ = host_.Send(Request::RowComputed, row, kRowComputedFlags) != kUnheard;
  }

  void Write(DatasetHandle dataset, int row, double value) const {
    if (dataset != nullptr) host_.WriteNumber(dataset, row, value);
  }

  void ComputeCurvePoint(int row) {
    const bool hasX = std::ranges::none_of(variables_, IsMissing, &Independent::x);
    if (IsBand()) return ComputeBandPoint(row, hasX);
    const bool valid = hasX && evaluator_.EvaluateFitFunction();
    Write(targets_[0], row, valid ? dependent_.fitted : kMissingValue);
    if (!withPeaks_) return;
    for (int peak = 0; DatasetHandle curve : dependent_.curves.peaks) {
      Write(curve, row, valid ? evaluator_.Peak(peak++) : kMissingValue);
    }
  }

  // The variance of the fitted value of the dependent at `position` in its set, at the
  // evaluator's point. The function's values are left in the records.
  std::optional<double> VarianceAt(int position) {
    const FitStatistics& statistics = fit_.statistics;
    if (statistics.varying != fit_.parameters.Varying()) return std::nullopt;
    if (!evaluator_.GradientAtPoint()) return std::nullopt;
    return FittedValueVariance(evaluator_.JacobianRow(position), evaluator_.Columns(),
                               statistics.varCov);
  }

  void ComputeBandPoint(int row, bool hasX) {
    const int position = index_ % fit_.data.DependentsPerSet();
    const auto variance = hasX ? VarianceAt(position) : std::nullopt;
    const double scatter = kind_ == CurveKind::Prediction ? 1 : 0;
    const double halfWidth = fit_.statistics.tValue * std::sqrt(variance.value_or(0) + scatter);
    if (form_ == BandForm::HalfWidth) {
      return Write(targets_[0], row, variance ? halfWidth : kMissingValue);
    }
    Write(targets_[0], row, variance ? dependent_.fitted - halfWidth : kMissingValue);
    Write(targets_[1], row, variance ? dependent_.fitted + halfWidth : kMissingValue);
  }

  FitError OnDataRows() {
    fit_.data.RenewLoans();
    return FillRows(dependent_.rows, Request::ShareX, dependent_.dataset,
                    [&](int row) { fit_.data.ReadFitDataRow(host_, set_, row); });
  }

  FitError OnUniformSteps() {
    const abi::ImplicitX x{fit_.curves.range.begin, fit_.curves.xStep};
    if (variables_.size() > 1 || fit_.settings.xPoints <= 0 || x.step == 0 || IsMissing(x.start)) {
      return fit_.errors.Fail(
          "X mode 1 needs one independent variable, XBEGIN, XSTEP and XPOINTS.");
    }
    return FillRows({0, fit_.settings.xPoints}, Request::SetImplicitX, &x,
                    [&](int row) { variables_.front().x = x.start + row * x.step; });
  }

  FitError OnFuncXRows() {
    const DatasetHandle x = fit_.curves.funcX;
    if (variables_.size() > 1 || !DatasetExists(host_, x)) {
      return fit_.errors.Fail("X mode 2 needs one independent variable and a FUNCX dataset.");
    }
    return FillRows(UsedRows(host_, x), Request::SetX, x, [&](int row) {
      variables_.front().x = host_.ReadNumber(x, row).value_or(kMissingValue);
    });
  }

  FitError OnDataRange() {
    fit_.data.MainVariableOf(index_).gridDataset = fit_.curves.funcX;
    const Independent plottedX{.dataset = dependent_.dataset, .implicitX = true};
    const ValueRange range = FindValueRange(host_, plottedX, dependent_.rows);
    if (!IsMissing(range.begin)) fit_.curves.range = range;
    return OnGrid(range);
  }

  double Convert(Request scale, double value) const {
    return host_.Ask(scale, &value, &value) ? value : kMissingValue;
  }

  FitError OnGrid(ValueRange range) {
    const int points = CurvePointCount(fit_, index_);
    const auto lacksRange = [](const Independent& variable) {
      return IsMissing(GridRange(variable).begin) || IsMissing(GridRange(variable).end);
    };
    if (points < 2 || IsMissing(range.begin) || std::ranges::any_of(variables_, lacksRange)) {
      return fit_.errors.Fail("The curve needs a range of x values and at least 2 points.");
    }
    return dependent_.spansGrid && variables_.size() > 1 ? OnFullGrid(points)
                                                         : OnLine(range, points);
  }

  FitError FillGrid(int points, auto moveTo) {
    const RowRange rows{0, points};
    for (const Independent& each : variables_)
      host_.Send(Request::SetRows, each.gridDataset, &rows);
    const DatasetHandle x = fit_.data.MainVariableOf(index_).gridDataset;
    return FillRows(rows, Request::SetX, x, [&](int row) {
      moveTo(row);
      for (const Independent& variable : variables_) Write(variable.gridDataset, row, variable.x);
    });
  }

  // Every combination of the variables' values; the first variable runs fastest.
  FitError OnFullGrid(int points) {
    if (std::ranges::any_of(variables_, [](const auto& each) { return each.grid.points < 2; })) {
      return fit_.errors.Fail("Each variable of a grid needs at least 2 points.");
    }
    return FillGrid(points, [&](int index) {
      for (Independent& variable : variables_) {
        variable.x =
            Between(GridRange(variable), index % variable.grid.points, variable.grid.points);
        index /= variable.grid.points;
      }
    });
  }

  // The main variable moves evenly along the graph's x axis, the others evenly through their
  // ranges.
  FitError OnLine(ValueRange range, int points) {
    if (!fit_.curves.simulating) ActivateFitGraph(fit_);
    ValueRange axis{Convert(Request::ToAxisScale, range.begin),
                    Convert(Request::ToAxisScale, range.end)};
    if (IsMissing(axis.begin) || IsMissing(axis.end)) {
      return fit_.errors.Fail("The curve's range does not lie on the graph's x axis.");
    }
    if (axis.begin > axis.end) std::swap(axis.begin, axis.end);
    Independent& main = fit_.data.MainVariableOf(index_);
    return FillGrid(points, [&](int row) {
      for (Independent& variable : variables_)
        variable.x = Between(GridRange(variable), row, points);
      main.x = Convert(Request::FromAxisScale, Between(axis, row, points));
    });
  }

  void PlotAll() {
    const PlotKind style = kind_ == CurveKind::Confidence   ? PlotKind::ConfidenceBand
                           : kind_ == CurveKind::Prediction ? PlotKind::PredictionBand
                                                            : PlotKind::Fit;
    for (DatasetHandle target : targets_) Plot(fit_, target, style);
    if (!withPeaks_) return;
    for (DatasetHandle peak : std::exchange(dependent_.curves.peaks, {})) {
      host_.Send(Request::SetRows, peak, &rows_);
      host_.Send(Request::ShareX, peak, targets_[0]);
      Plot(fit_, peak, PlotKind::Detail);
    }
  }

  FitObject& fit_;
  const HostLink host_;
  const int index_;
  const int set_;
  Dependent& dependent_;
  const std::span<Independent> variables_;
  const CurveKind kind_;
  const BandForm form_;
  const std::array<DatasetHandle, 2> targets_;
  Evaluator evaluator_;
  const bool withPeaks_;
  RowRange rows_;
  bool toldRows_ = true;  // the host heard the news of the rows so far
  // The present run of rows, whether each has its x, and the values of those that have.
  std::vector<int> run_;
  Vector runAllX_;  // missing where a row has no x
  bool allHaveX_ = true;
  Vector runX_;  // those that are not, where some are
  Evaluator::BlockValues runValues_;
  Vector runCurve_;
};

}  // namespace

FitError MakeOutputCurves(FitObject& fit, int dependent, CurveKind kind, BandForm form) {
  if (dependent != kAllDependents) return CurveWriter(fit, dependent, kind, form).Make();
  FitError error = FitError::None;
  for (int i = 0; i < fit.data.DependentCount() && error == FitError::None; ++i) {
    error = MakeOutputCurves(fit, i, kind, form);
  }
  return error;
}

bool HasCurve(const FitObject& fit, int dependent, CurveKind kind) {
  const auto [first, second] = TargetsOf(fit, dependent, kind);
  return first != nullptr || second != nullptr;
}

int CurvePointCount(FitObject& fit, int index) {
  const Dependent& dependent = fit.data.dependents[index];
  if (fit.data.VariablesPerSet() < 2) return fit.data.MainVariableOf(index).grid.points;
  if (!dependent.spansGrid) return dependent.curvePoints;
  double product = 1;
  for (const Independent& variable : fit.data.VariablesOf(fit.data.FitSetOfDataset(index))) {
    product *= variable.grid.points;
  }
  return platform::SaturateTo<int>(product);
}

void AttachCurvesToLayer(FitObject& fit) {
  for (const Dependent& dependent : fit.data.dependents) {
    fit.host.Send(Request::SetRows, dependent.curves.onData, &dependent.rows);
    Plot(fit, dependent.curves.onData, PlotKind::Fit);
    for (DatasetHandle peak : dependent.curves.peaks) {
      fit.host.Send(Request::SetRows, peak, &dependent.rows);
      Plot(fit, peak, PlotKind::Detail);
    }
  }
}

}  // namespace kavolt::fit
