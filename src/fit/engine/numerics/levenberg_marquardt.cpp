#include "fit/engine/numerics/levenberg_marquardt.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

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

class LevenbergMarquardt {
 public:
  LevenbergMarquardt(LeastSquaresProblem& problem, const MinimiserSettings& settings,
                     IterationState& state)
      : problem_(problem),
        settings_(settings),
        state_(state),
        gathersWithTrials_(problem.CanGatherWithTrials()) {}

  // None or Converged, unless the last step gave up.
  FitError Iterate(int iterations) {
    FitError outcome = FitError::None;
    while (outcome == FitError::None && state_.nIter < iterations) {
      const int number = state_.nIter + 1;
      outcome = Step(number);
      problem_.IterationDone(number, outcome, state_.mu);
      if (outcome == FitError::None || outcome == FitError::Converged) state_.nIter = number;
    }
    return outcome;
  }

  // Whether the normal equations are those of the present values, formed in this run.
  bool AreCurrent() const { return current_; }

 private:
  FitError MoveToTrial(const Vector& origin) {
    DampedStep step;
    if (const FitError error = problem_.SolveDampedSystem(state_.mu, step);
        error != FitError::None) {
      return error;
    }
    Vector values = origin;
    for (std::size_t k = 0; k < values.size(); ++k)
      values[k] += settings_.paraChange * step.delta[k];
    problem_.SetValues(values);
    problem_.ValuesChanged();
    return problem_.ConfineStep(origin, step.metric ? &*step.metric : nullptr);
  }

  FitError Accept(double before, const ChiSquare& trial) {
    state_.mu *= 0.1;
    state_.muMin = std::min(state_.muMin, state_.mu);
    problem_.Accept(trial);
    return HasConverged(before, trial.ssr, settings_.tolerance) ? FitError::Converged
                                                                : FitError::None;
  }

  // The sums of a trial. When they are formed with its normal equations, those of the accepted
  // values are kept aside; a pass that cannot form them is made again for the sums alone, so that
  // a trial fares as it would have without gathering.
  FitError TryTrial(ChiSquare& trial, bool& kept) {
    if (gathersWithTrials_) {
      problem_.KeepNormalEquations();
      const FitError error = problem_.FormNormalEquations();
      if (error == FitError::None) {
        trial = problem_.Accepted();
        kept = true;
        return error;
      }
      problem_.RestoreNormalEquations();
      if (error == FitError::Stopped) return error;
    }
    return problem_.SumSquares(trial);
  }

  // Raises the damping, which shortens the step and turns it downhill, until a trial is better. The
  // normal equations stay those of the last accepted values throughout.
  FitError Step(int number) {
    ++state_.sincePreparation;
    if (!current_) {
      if (const FitError error = problem_.FormNormalEquations(); error != FitError::None) {
        return error;
      }
    }
    current_ = false;
    const Vector origin = problem_.Values();

    for (int failures = 0, rejections = 0;;) {
      ++state_.evaluations;
      if (const FitError error = MoveToTrial(origin); error != FitError::None) return error;
      problem_.ShowStatus(abi::FitStatus::Trial, fmt::format("{}:{}", number, state_.evaluations));
      ChiSquare trial;
      bool kept = false;
      const FitError error = TryTrial(trial, kept);
      const bool failed = error != FitError::None;
      const ChiSquare current = kept ? problem_.Kept() : problem_.Accepted();
      if (!failed && Improves(trial, current)) {
        current_ = kept;
        if (kept) problem_.DropKeptNormalEquations();
        return Accept(current.ssr, trial);
      }
      if (kept) problem_.RestoreNormalEquations();

      problem_.SetValues(origin);
      if (!failed) problem_.ValuesChanged();
      state_.mu *= 10;
      if (error == FitError::Stopped) return error;
      if (++(failed ? failures : rejections) >= kMaxSetbacks || state_.mu >= kLargestMu) {
        state_.mu = IterationState::kInitialMu;
        return failed ? error : FitError::CannotReduce;
      }
    }
  }

  LeastSquaresProblem& problem_;
  const MinimiserSettings& settings_;
  IterationState& state_;
  const bool gathersWithTrials_;
  bool current_ = false;
};

}  // namespace

Minimised MinimiseByLevenbergMarquardt(LeastSquaresProblem& problem,
                                       const MinimiserSettings& settings, IterationState& state,
                                       int iterations) {
  if (const FitError error = problem.MakeFeasible(); error != FitError::None) return {error};
  LevenbergMarquardt method(problem, settings, state);
  switch (const FitError outcome = method.Iterate(iterations)) {
    case FitError::None:
    case FitError::Converged: {
      const FitError error = method.AreCurrent() ? FitError::None : problem.FormNormalEquations();
      return {error, error == FitError::None};
    }
    case FitError::CannotReduce:  // The normal equations are those of the present values.
      return {FitError::None, true};
    case FitError::Stopped:
      return {outcome, true};
    default:
      state.mu = IterationState::kInitialMu;
      state.nIter = 0;
      return {outcome};
  }
}

}  // namespace kavolt::fit
