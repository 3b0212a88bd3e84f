#include "fit/engine/run/session.h"

#include <fmt/core.h>

#include "fit/engine/output/curve_datasets.h"
#include "fit/engine/output/curve_maker.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/output/report.h"
#include "fit/engine/output/residuals.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/iteration_driver.h"

namespace kavolt::fit {
namespace {

void ResetFitResults(FitObject& fit) {
  fit.iteration.mu = fit.iteration.muMin = IterationState::kInitialMu;
  fit.constraints.Reset();
  fit.errors.last = FitError::None;
  fit.curves.xMode = XMode::DataRows;
  fit.statistics.varying.clear();
  fit.statistics.varCov = {};
  fit.statistics.stale = true;
  fit.recordedLayer = {};
}

void DeleteCurvesOnData(FitObject& fit, bool withPeaks) {
  for (int i = 0; i < fit.data.DependentCount(); ++i) {
    const std::string name = NameOfCurveOnData(fit, i);
    Curves& curves = fit.data.dependents[i].curves;
    fit.host.RunScript("del " + name);
    curves.onData = nullptr;
    if (!withPeaks) continue;
    for (int peak = 1; peak <= fit.parameters.Shape().copies + 1; ++peak) {
      fit.host.RunScript(fmt::format("del {}Peak{}", name, peak));
    }
    curves.peaks.clear();
  }
}

}  // namespace

FitError BeginFitSession(FitObject& fit, Scripts scripts) {
  FitFuncDef* function = fit.Function();
  if (function == nullptr || function != fit.bound.get()) return RequireFunction(fit);
  if (fit.session.active) return FitError::None;
  ResetFitResults(fit);
  fit.session = {.active = true};
  if (scripts == Scripts::Skip) return FitError::None;

  if (function->useInitializations != Keyword::Off) fit.RunEventScript(function->initializations);
  if (function->autoInitialize == 1) RunParameterInitialization(fit);
  EnsureFitGraphWindow(fit, NewGraph::Never);

  // Parameters or data may be still to come, so this need not succeed.
  RunFitIterations(fit, {.kind = RunKind::Live, .count = 0});
  fit.errors.Show(fit.host, FitError::None);
  return FitError::None;
}

FitError EndFitSession(FitObject& fit, Actions actions) {
  if (!fit.session.active) return FitError::None;
  const FitFuncDef& function = *fit.bound;
  FitError error = FitError::None;
  if (actions != kNoActions && fit.Function() == &function && fit.session.fitDone) {
    if (fit.session.iterTotal != 0) fit.RunEventScript("EndFit");
    error = RunAfterFitOutputs(fit, actions);
    if (function.useAfterFitting != Keyword::Off) fit.RunEventScript(function.afterFitting);
  }
  fit.RunEventScript("QuitFit");
  DeleteCurvesOnData(fit, (actions & kDeletePeaks) && function.IsYes(Keyword::PeaksDuringFitting));
  fit.library.Compiler().ReleaseCompiledCodeOfFunction(function);
  fit.constraints.Reset();
  fit.statistics.stale = true;
  fit.session.active = fit.session.fitDone = false;
  return error;
}

FitError RunAfterFitOutputs(FitObject& fit, Actions actions) {
  const auto isDue = [&](Actions action, Keyword control) {
    return (actions & action) != 0 && fit.Function()->IsYes(control);
  };
  const auto forEachDependent = [&](auto make) {
    FitError error = RequireFunctionAndData(fit);
    if (error == FitError::None) error = PrepareEvaluation(fit);
    for (int i = 0; i < fit.data.DependentCount() && error == FitError::None; ++i) error = make(i);
    return error;
  };

  FitError error = FitError::None;
  if (isDue(kMakeCurves, Keyword::GenerateCurves)) {
    error = forEachDependent([&](int i) { return MakeFitCurve(fit, CurveKind::Fit, i); });
  }
  if (isDue(kMakeResiduals, Keyword::GenerateResiduals)) {
    const FitError residuals = forEachDependent([&](int i) { return MakeResidualDataset(fit, i); });
    if (error == FitError::None) error = residuals;
  }
  if (isDue(kPasteToLog, Keyword::PasteToLog)) WriteFitReport(fit, ReportTarget::Log);
  if (isDue(kPasteToPlot, Keyword::PasteToPlot)) WriteFitReport(fit, ReportTarget::Plot);
  return error;
}

void CleanUpFitData(FitObject& fit) {
  EndFitSession(fit, kNoActions);
  fit.data.ClearDatasets();
  fit.ui->ShowDatasets(fit);
}

}  // namespace kavolt::fit
