#include "fit/engine/numerics/levenberg_marquardt.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "coreutil/number_text.h"
#include "fit/engine/numerics/chi_square.h"
#include "fit/engine/numerics/covariance.h"
#include "fit/engine/numerics/feasible_region.h"
#include "fit/engine/state/bound_code.h"

namespace kavolt::fit {
namespace {

constexpr int kMaxSetbacks = 40;
constexpr double kLargestMu = 1e40;

// A trial that loses points could lower the sum by dropping data, so it never counts as progress.
bool Improves(const ChiSquare& trial, const ChiSquare& current) {
  return trial.points >= current.points && trial.ssr < current.ssr;
}

bool HasConverged(double before, double after, double tolerance) {
  const double sum = before + after;
  return sum == 0 || std::abs(after - before) / sum < tolerance;
}

FitError MoveToTrial(FitObject& fit, const Vector& origin) {
  DampedStep step;
  if (const FitError error = SolveDampedSystem(fit, step); error != FitError::None) return error;
  Vector values = origin;
  for (std::size_t k = 0; k < values.size(); ++k) {
    values[k] += fit.settings.paraChange * step.delta[k];
  }
  fit.parameters.SetVaryingValues(values);
  RunOnParamChange(fit, ChangeTiming::EachStep);
  return ConfineStep(fit, origin, step.pseudoInverse ? &*step.pseudoInverse : nullptr);
}

FitError Accept(FitObject& fit, double before, const ChiSquare& trial) {
  IterationState& state = fit.iteration;
  state.mu *= 0.1;
  state.muMin = std::min(state.muMin, state.mu);
  fit.statistics.chiSquare = trial;
  return HasConverged(before, trial.ssr, fit.settings.tolerance) ? FitError::Converged
                                                                 : FitError::None;
}

// With analytic derivatives the pass over a trial can gather its normal equations as well, so that
// an accepted trial needs no pass of its own at the next step. Code that runs when the parameters
// change, and a curve that shows every pass, keep one pass for each purpose.
bool GathersWithTrials(const FitObject& fit) {
  const auto isShown = [](const Dependent& dependent) {
    return dependent.curves.onData != nullptr;
  };
  return fit.bound->HasDerivatives() && ChangeTimingOf(fit) == ChangeTiming::Never &&
         std::ranges::none_of(fit.data.dependents, isShown);
}

// Whether `fit.statistics` hold the normal equations of the present values, gathered in this run.
struct NormalEquations {
  const bool gathersWithTrials;
  bool current = false;
};

// The sums of a trial. When they are gathered with its normal equations, those of the accepted
// values wait in `accepted`; a pass that cannot gather them is made again for the sums alone, so
// that a trial fares as it would have without gathering.
FitError TryTrial(FitObject& fit, const NormalEquations& normal, ChiSquare& trial,
                  std::optional<FitStatistics>& accepted) {
  if (normal.gathersWithTrials) {
    accepted = fit.statistics;
    const FitError error = AccumulateNormalEquations(fit);
    if (error == FitError::None) {
      trial = fit.statistics.chiSquare;
      return error;
    }
    fit.statistics = *std::exchange(accepted, std::nullopt);
    if (error == FitError::Stopped) return error;
  }
  return ComputeChiSquare(fit, trial);
}

// Raises the damping, which shortens the step and turns it downhill, until a trial is better. The
// statistics stay those of the last accepted values throughout.
FitError LevenbergMarquardtStep(FitObject& fit, int number, NormalEquations& normal) {
  IterationState& state = fit.iteration;
  ++state.sincePreparation;
  if (!normal.current) {
    if (const FitError error = AccumulateNormalEquations(fit); error != FitError::None)
      return error;
  }
  normal.current = false;
  const Vector origin = fit.parameters.VaryingValues();

  for (int failures = 0, rejections = 0;;) {
    ++state.evaluations;
    if (const FitError error = MoveToTrial(fit, origin); error != FitError::None) return error;
    fit.ShowStatus(abi::FitStatus::Trial, fmt::format("{}:{}", number, state.evaluations));
    ChiSquare trial;
    std::optional<FitStatistics> accepted;
    const FitError error = TryTrial(fit, normal, trial, accepted);
    const bool failed = error != FitError::None;
    const ChiSquare& current = accepted ? accepted->chiSquare : fit.statistics.chiSquare;
    if (!failed && Improves(trial, current)) {
      normal.current = accepted.has_value();
      return Accept(fit, current.ssr, trial);
    }
    if (accepted) fit.statistics = std::move(*accepted);

    fit.parameters.SetVaryingValues(origin);
    if (!failed) RunOnParamChange(fit, ChangeTiming::EachStep);
    state.mu *= 10;
    if (error == FitError::Stopped) return error;
    if (++(failed ? failures : rejections) >= kMaxSetbacks || state.mu >= kLargestMu) {
      state.mu = IterationState::kInitialMu;
      return failed ? error : FitError::CannotReduce;
    }
  }
}

// None or Converged, unless the last step gave up.
FitError Iterate(FitObject& fit, int iterations, NormalEquations& normal) {
  IterationState& state = fit.iteration;
  FitError outcome = FitError::None;
  while (outcome == FitError::None && state.nIter < iterations) {
    const int number = state.nIter + 1;
    outcome = fit.errors.last = LevenbergMarquardtStep(fit, number, normal);
    fit.ShowStatus(abi::FitStatus::Damping,
                   fmt::format("{} at iteration {}", coreutil::FormatNumber(state.mu), number));
    RunOnParamChange(fit, ChangeTiming::EachIteration);
    if (outcome == FitError::None || outcome == FitError::Converged) state.nIter = number;
  }
  return outcome;
}

}  // namespace

FitError RunLevenbergMarquardt(FitObject& fit, int iterations) {
  IterationState& state = fit.iteration;
  state.nIter = 0;
  if (fit.settings.maxIter == 0) return FitError::None;
  if (const FitError error = ApplyBoundsAndConstraints(fit); error != FitError::None) return error;

  NormalEquations normal{GathersWithTrials(fit)};
  switch (const FitError outcome = Iterate(fit, iterations, normal)) {
    case FitError::None:
    case FitError::Converged:
      if (normal.current) break;
      if (const auto error = AccumulateNormalEquations(fit); error != FitError::None) return error;
      break;
    case FitError::CannotReduce:  // The normal equations are those of the present values.
      break;
    case FitError::Stopped:
      fit.session.iterTotal += state.nIter;
      return outcome;
    default:
      state.mu = IterationState::kInitialMu;
      state.nIter = 0;
      return outcome;
  }

  fit.session.iterTotal += state.nIter;
  InvertCurvature(fit);
  ComputeParameterErrors(fit);
  return CheckMutualDependency(fit);
}

}  // namespace kavolt::fit
