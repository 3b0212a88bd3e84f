#include "fit/engine/run/iteration_driver.h"

#include <algorithm>

#include "fit/engine/output/curve_datasets.h"
#include "fit/engine/output/curve_maker.h"
#include "fit/engine/output/curves.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/session.h"
#include "fit/engine/state/bound_code.h"
#include "platform/integers.h"

namespace kavolt::fit {
namespace {

bool ShowsCurvesOnData(const RunRequest& request) {
  return request.kind == RunKind::Live || (request.kind == RunKind::Simplex && !request.fromScript);
}

FitError Compute(FitObject& fit, FitRun& run, RunRequest& request) {
  if (request.kind == RunKind::Statistics) {
    const FitError error = run.ComputeStatistics();
    if (error == FitError::None) fit.session.fitDone = true;
    return error;
  }

  // On-param-change code may draw for itself, so a live run with it counts as a plain one.
  if (request.count >= 1 && request.kind == RunKind::Live &&
      ChangeTimingOf(fit) != ChangeTiming::Never) {
    request.kind = RunKind::Iterate;
  }
  const bool onlyShows =
      request.kind == RunKind::Live && (request.count == 0 || request.count >= 1);
  if (!onlyShows) fit.session.fitDone = true;

  fit.statistics.stale = true;
  if (request.kind == RunKind::Simplex) return run.MinimiseBySimplex();
  if (request.count == 0) return run.ComputeChiSquare(fit.statistics.chiSquare, LiveValues::Write);
  if (request.count < 1) return FitError::None;

  const int count = platform::SaturateTo<int>(request.count);
  fit.ShowStatus(abi::FitStatus::Iterating, std::to_string(count));
  const FitError error = run.RunLevenbergMarquardt(count);
  fit.ShowStatus(abi::FitStatus::None);
  return error;
}

// `result` is success or a warning. The outcome of the curves on the data replaces it.
FitError Finish(FitObject& fit, const RunRequest& request, FitError result) {
  if (request.kind == RunKind::Statistics) return result;
  if (request.kind == RunKind::Live || request.kind == RunKind::Simplex) {
    result = MakeOutputCurves(fit, kAllDependents, CurveKind::OnData);
    if (ShowsCurvesOnData(request)) AttachCurvesToLayer(fit);
  }
  for (int i = 0; request.kind == RunKind::Fit && i < fit.data.DependentCount(); ++i) {
    const FitError error = MakeFitCurve(fit, CurveKind::Fit, i);
    if (error != FitError::None) return error;
  }
  fit.RunEventScript("EndIterate");
  return result;
}

FitError Run(FitObject& fit, RunRequest request) {
  FitError error = RequireFunctionAndData(fit);
  if (error == FitError::None) error = BeginFitSession(fit, Scripts::Run);
  if (error == FitError::None) error = PrepareFit(fit);
  if (error != FitError::None) return error;

  if (!fit.curves.simulating) ActivateFitGraph(fit);
  if (request.kind == RunKind::Simplex && request.count < 1) return FitError::None;
  for (int i = 0; ShowsCurvesOnData(request) && i < fit.data.DependentCount(); ++i) {
    CreateCurveOnData(fit, i);
  }

  FitRun run(fit);
  error = Compute(fit, run, request);
  const bool succeeded = error == FitError::None || error == FitError::MutualDependency;
  return succeeded ? Finish(fit, request, error) : error;
}

}  // namespace

FitError PrepareFit(FitObject& fit) { return FitRun(fit).Prepare(); }

FitError RunFitIterations(FitObject& fit, RunRequest request) {
  fit.iteration.nIter = 0;
  const FitError error = Run(fit, request);
  for (Dependent& dependent : fit.data.dependents) {
    dependent.curves.onData = nullptr;
    dependent.curves.peaks.clear();
    dependent.curves.filledOnData = {};
  }
  return error == FitError::MutualDependency && request.fromScript ? FitError::None : error;
}

FitError UpdateStatistics(FitObject& fit) {
  const bool current = !fit.statistics.stale &&
                       fit.statistics.varying == fit.parameters.Varying() &&
                       std::ranges::equal(fit.statistics.values, fit.parameters.Values());
  return current ? FitError::None : RunFitIterations(fit, {.kind = RunKind::Statistics});
}

}  // namespace kavolt::fit
