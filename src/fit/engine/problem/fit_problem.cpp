#include "fit/engine/problem/fit_problem.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "coreutil/number_text.h"
#include "fit/engine/numerics/levenberg_marquardt.h"
#include "fit/engine/numerics/simplex.h"
#include "fit/engine/problem/chi_square.h"
#include "fit/engine/problem/covariance.h"
#include "fit/engine/problem/feasible_region.h"
#include "fit/engine/state/bound_code.h"

namespace kavolt::fit {

void FitProblem::SetValues(std::span<const double> values) {
  fit_.parameters.SetVaryingValues(values);
}

FitError FitProblem::SumSquares(ChiSquare& result) { return ComputeChiSquare(fit_, result); }

// A pass that fails short of an overflow leaves the chi-square of the accepted values, which the
// fit shows.
FitError FitProblem::FormNormalEquations(NormalEquations& equations) {
  equations.chiSquare = fit_.statistics.chiSquare;
  return fit::FormNormalEquations(fit_, equations);
}

// Code that runs when the parameters change, and a curve that shows every pass, keep one pass for
// each purpose.
bool FitProblem::CanGatherWithTrials() const {
  const auto isShown = [](const Dependent& dependent) {
    return dependent.curves.onData != nullptr;
  };
  return fit_.bound->HasDerivatives() && ChangeTimingOf(fit_) == ChangeTiming::Never &&
         std::ranges::none_of(fit_.data.dependents, isShown);
}

FitError FitProblem::MakeFeasible() { return ApplyBoundsAndConstraints(fit_); }

FitError FitProblem::ConfineStep(std::span<const double> previous, const Matrix* metric) {
  return fit::ConfineStep(fit_, previous, metric);
}

FitError FitProblem::NoCurvature() { return ReportNoCurvature(fit_); }

FitError FitProblem::NoDecomposition() { return ReportDecompositionFailure(fit_); }

void FitProblem::ValuesChanged() { RunOnParamChange(fit_, ChangeTiming::EachStep); }

void FitProblem::IterationDone(int number, FitError outcome, double mu) {
  fit_.errors.last = outcome;
  fit_.ShowStatus(abi::FitStatus::Damping,
                  fmt::format("{} at iteration {}", coreutil::FormatNumber(mu), number));
  RunOnParamChange(fit_, ChangeTiming::EachIteration);
}

void FitProblem::ShowStatus(abi::FitStatus status, std::string_view text) {
  fit_.ShowStatus(status, std::string(text));
}

MinimiserSettings SettingsOf(const FitObject& fit) {
  return {.tolerance = fit.settings.tolerance,
          .paraChange = fit.settings.paraChange,
          .maxIter = fit.settings.maxIter,
          .singularCriterion = fit.settings.singularCriterion};
}

FitError RunLevenbergMarquardt(FitObject& fit, int iterations) {
  IterationState& state = fit.iteration;
  state.nIter = 0;
  if (fit.settings.maxIter == 0) return FitError::None;
  FitProblem problem(fit);
  Minimised result = MinimiseByLevenbergMarquardt(problem, SettingsOf(fit), state, iterations);
  if (result.equations) StoreNormalEquations(fit, std::move(*result.equations));
  if (result.countsIterations) fit.session.iterTotal += state.nIter;
  if (result.error != FitError::None) return result.error;
  InvertCurvature(fit);
  ComputeParameterErrors(fit);
  return CheckMutualDependency(fit);
}

FitError RunSimplex(FitObject& fit) {
  FitProblem problem(fit);
  return MinimiseBySimplex(problem, SettingsOf(fit), fit.iteration);
}

}  // namespace kavolt::fit
