#include "fit/engine/run/iteration_driver.h"

#include <algorithm>

#include "fit/engine/output/curve_maker.h"
#include "fit/engine/output/curves.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/session.h"

namespace kavolt::fit {
namespace {

// `result` is success or a warning. The outcome of the curves on the data replaces it.
FitError Finish(FitObject& fit, const RunRequest& request, FitError result) {
  if (request.kind == RunKind::Statistics) return result;
  if (request.kind == RunKind::Live || request.kind == RunKind::Simplex) {
    result = MakeOutputCurves(fit, kAllDependents, CurveKind::OnData);
    if (request.ShowsCurvesOnData()) AttachCurvesToLayer(fit);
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
  if (error != FitError::None) return error;

  FitRun run(fit);
  const std::optional<FitError> outcome = run.Carry(request, ShowRunOnGraph);
  if (!outcome) return FitError::None;
  const bool succeeded = *outcome == FitError::None || *outcome == FitError::MutualDependency;
  return succeeded ? Finish(fit, request, *outcome) : *outcome;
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
