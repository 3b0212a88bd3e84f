#include "fit/engine/problem/fit_problem.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "coreutil/number_text.h"
#include "fit/engine/numerics/levenberg_marquardt.h"
#include "fit/engine/numerics/simplex.h"

namespace kavolt::fit {

// Code that runs when the parameters change, and a curve that shows every pass, keep one pass for
// each purpose.
bool FitProblem::CanGatherWithTrials() const {
  const auto isShown = [](const Dependent& dependent) {
    return dependent.curves.onData != nullptr;
  };
  return fit_.bound->HasDerivatives() && ChangeTimingOf(fit_) == ChangeTiming::Never &&
         std::ranges::none_of(fit_.data.dependents, isShown);
}

void FitProblem::IterationDone(int number, FitError outcome, double mu) {
  fit_.errors.last = outcome;
  fit_.ShowStatus(abi::FitStatus::Damping,
                  fmt::format("{} at iteration {}", coreutil::FormatNumber(mu), number));
  RunOnParamChange(fit_, ChangeTiming::EachIteration);
}

MinimiserSettings FitRun::Settings() const {
  return {.tolerance = settings_.tolerance,
          .paraChange = settings_.paraChange,
          .maxIter = settings_.maxIter,
          .singularCriterion = settings_.singularCriterion};
}

FitError FitRun::RunLevenbergMarquardt(int iterations) {
  IterationState& state = iteration_;
  state.nIter = 0;
  if (settings_.maxIter == 0) return FitError::None;
  FitProblem problem(*this);
  Minimised result = MinimiseByLevenbergMarquardt(problem, Settings(), state, iterations);
  if (result.equations) StoreNormalEquations(std::move(*result.equations));
  if (result.countsIterations) fit_.session.iterTotal += state.nIter;
  if (result.error != FitError::None) return result.error;
  return ComputeErrors(DependencyCheck::Run);
}

FitError FitRun::RunSimplex() {
  FitProblem problem(*this);
  return fit::MinimiseBySimplex(problem, Settings(), iteration_);
}

FitError FitRun::MinimiseBySimplex() {
  const FitError error = RunSimplex();
  // Its rounds are the session's, as those of Levenberg-Marquardt are.
  fit_.session.iterTotal += iteration_.nIter;
  if (AccumulateNormalEquations() == FitError::None) ComputeErrors(DependencyCheck::Skip);
  return error;
}

FitError FitRun::ComputeStatistics() {
  const FitError error = AccumulateNormalEquations();
  return error != FitError::None ? error : InvertCurvature();
}

}  // namespace kavolt::fit
