#include "fit/engine/numerics/levenberg_marquardt.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "coreutil/number_text.h"
#include "fit/engine/function_binding.h"
#include "fit/engine/numerics/chi_square.h"
#include "fit/engine/numerics/covariance.h"
#include "fit/engine/numerics/feasible_region.h"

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

FitError Accept(FitObject& fit, const ChiSquare& trial) {
  IterationState& state = fit.iteration;
  state.mu *= 0.1;
  state.muMin = std::min(state.muMin, state.mu);
  const double before = std::exchange(fit.statistics.chiSquare, trial).ssr;
  return HasConverged(before, trial.ssr, fit.settings.tolerance) ? FitError::Converged
                                                                 : FitError::None;
}

// Raises the damping, which shortens the step and turns it downhill, until a trial is better. The
// statistics stay those of the last accepted values throughout.
FitError LevenbergMarquardtStep(FitObject& fit, int number) {
  IterationState& state = fit.iteration;
  ++state.sincePreparation;
  if (const FitError error = AccumulateNormalEquations(fit); error != FitError::None) return error;
  const Vector origin = fit.parameters.VaryingValues();

  for (int failures = 0, rejections = 0;;) {
    ++state.evaluations;
    if (const FitError error = MoveToTrial(fit, origin); error != FitError::None) return error;
    fit.ShowStatus(abi::FitStatus::Trial, fmt::format("{}:{}", number, state.evaluations));
    ChiSquare trial;
    const FitError error = ComputeChiSquare(fit, trial);
    const bool failed = error != FitError::None;
    if (!failed && Improves(trial, fit.statistics.chiSquare)) return Accept(fit, trial);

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
FitError Iterate(FitObject& fit, int iterations) {
  IterationState& state = fit.iteration;
  FitError outcome = FitError::None;
  while (outcome == FitError::None && state.nIter < iterations) {
    const int number = state.nIter + 1;
    outcome = fit.errors.last = LevenbergMarquardtStep(fit, number);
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

  switch (const FitError outcome = Iterate(fit, iterations)) {
    case FitError::None:
    case FitError::Converged:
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
