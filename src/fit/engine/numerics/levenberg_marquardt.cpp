#include "fit/engine/numerics/levenberg_marquardt.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "fit/engine/numerics/bounded_step.h"
#include "fit/engine/numerics/damped_system.h"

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

  // Unless those of the accepted values are current, they are formed again. The host is told of
  // the pass either way, as it would be if every iteration made one.
  FitError FormAccepted() {
    problem_.ShowStatus(abi::FitStatus::NormalEquations, std::to_string(state_.sincePreparation));
    FitError error = FitError::None;
    if (!current_) {
      formed_ = true;
      current_ = true;
      error = problem_.FormNormalEquations(accepted_);
    }
    problem_.ShowStatus(abi::FitStatus::None);
    return error;
  }

  std::optional<NormalEquations> TakeEquations() {
    if (!formed_) return std::nullopt;
    return std::move(accepted_);
  }

 private:
  FitError MoveToTrial(const Vector& origin) {
    if (HasNoCurvature(accepted_.alpha)) {
      if (const FitError error = problem_.NoCurvature(); error != FitError::None) return error;
    }
    const DampingRule rule{.mu = state_.mu,
                           .paraChange = settings_.paraChange,
                           .constrained = problem_.HasConstraints(),
                           .singularCriterion = settings_.singularCriterion};
    const auto bounds = [this](std::span<const double> from, std::span<double> values) {
      problem_.ClampToBounds(from, values);
    };
    const std::optional<BoundedTrial> trial = FormBoundedTrial(accepted_, rule, origin, bounds);
    if (!trial) return problem_.NoDecomposition();
    problem_.SetValues(trial->values);
    problem_.ValuesChanged();
    return problem_.ConfineStep(origin, trial->metric ? &*trial->metric : nullptr);
  }

  FitError Accept(double before, const ChiSquare& trial) {
    state_.mu *= 0.1;
    state_.muMin = std::min(state_.muMin, state_.mu);
    accepted_.chiSquare = trial;
    problem_.Accept(trial);
    return HasConverged(before, trial.ssr, settings_.tolerance) ? FitError::Converged
                                                                : FitError::None;
  }

  // The sums of a trial, with its normal equations where the pass can form them. A pass that
  // cannot form them, or that left out a row where the function may have a value without
  // derivatives, is made again for the sums alone, so that a trial fares as it would have without
  // gathering.
  FitError TryTrial(ChiSquare& trial, bool& gathered) {
    if (gathersWithTrials_) {
      const FitError error = problem_.FormNormalEquations(trial_);
      if (error == FitError::None && trial_.unservedRows == 0) {
        trial = trial_.chiSquare;
        gathered = true;
        return error;
      }
      if (error == FitError::Stopped) return error;
    }
    return problem_.SumSquares(trial);
  }

  // Raises the damping, which shortens the step and turns it downhill, until a trial is better. The
  // normal equations stay those of the last accepted values throughout.
  FitError Step(int number) {
    ++state_.sincePreparation;
    if (const FitError error = FormAccepted(); error != FitError::None) return error;
    current_ = false;
    const Vector origin = problem_.Values();

    for (int failures = 0, rejections = 0;;) {
      ++state_.evaluations;
      if (const FitError error = MoveToTrial(origin); error != FitError::None) return error;
      problem_.ShowStatus(abi::FitStatus::Trial, fmt::format("{}:{}", number, state_.evaluations));
      ChiSquare trial;
      bool gathered = false;
      const FitError error = TryTrial(trial, gathered);
      const bool failed = error != FitError::None;
      if (!failed && Improves(trial, accepted_.chiSquare)) {
        const double before = accepted_.chiSquare.ssr;
        if (gathered) std::swap(accepted_, trial_);
        current_ = gathered;
        return Accept(before, trial);
      }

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
  // The normal equations of the last accepted values, which give the steps, and a trial's.
  NormalEquations accepted_, trial_;
  bool formed_ = false;   // a pass has gone into `accepted_`
  bool current_ = false;  // it is of the present values, formed in this run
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
      const FitError error = method.FormAccepted();
      return {error, error == FitError::None, method.TakeEquations()};
    }
    case FitError::CannotReduce:  // The normal equations are those of the present values.
      return {FitError::None, true, method.TakeEquations()};
    case FitError::Stopped:
      return {outcome, true, method.TakeEquations()};
    default:
      state.mu = IterationState::kInitialMu;
      state.nIter = 0;
      return {outcome, false, method.TakeEquations()};
  }
}

}  // namespace kavolt::fit
