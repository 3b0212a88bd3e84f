#include "fit/engine/run/confidence_limits.h"

#include <cmath>

#include "coreutil/distributions.h"
#include "coreutil/progress.h"
#include "fit/engine/numerics/profile_limits.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/iteration_driver.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {
namespace {

constexpr int kRefitIterations = 5;

// The profile of a fit: its parameters are the problem's, and a refit is a script's ITERATE.
class FitProfile final : public ProfileProblem {
 public:
  explicit FitProfile(FitObject& fit)
      : fit_(fit), fitted_(fit.parameters), varying_(fit.parameters.Varying()) {}

  ProfileStart Start(double target, double t) const {
    ProfileStart start{.ssr = fit_.statistics.chiSquare.ssr, .target = target, .t = t};
    for (int index : varying_) {
      start.values.push_back(fitted_.Values()[index]);
      start.errors.push_back(fitted_[index].error);
    }
    return start;
  }

  void Hold(int k) override {
    held_ = varying_[k];
    fit_.parameters[held_].varies = false;
  }

  FitError RefitAt(double value, double& ssr) override {
    fit_.parameters.Values()[held_] = value;
    const FitError error =
        fit_.parameters.BuildVaryIndex()
            ? RunFitIterations(fit_, {.kind = RunKind::Iterate, .count = kRefitIterations})
            : FitRun(fit_).ComputeChiSquare(fit_.statistics.chiSquare);
    ssr = fit_.statistics.chiSquare.ssr;
    return error;
  }

  void Release() override { fit_.parameters = fitted_; }

  void Profiling(int k) override {
    fit_.ShowStatus(abi::FitStatus::ConfidenceLimits, fitted_[varying_[k]].name);
  }
  void ShowProgress(int percent) override { progress_.SetPercent(percent); }

  int IndexOf(int k) const { return varying_[k]; }

 private:
  FitObject& fit_;
  const Parameters fitted_;
  const std::vector<int> varying_;
  int held_ = 0;
  coreutil::Progress progress_{"Calculating Confidence Interval Limits..."};
};

}  // namespace

FitError ComputeConfidenceLimits(FitObject& fit) {
  if (const FitError error = UpdateStatistics(fit); error != FitError::None) return error;
  Parameters& parameters = fit.parameters;
  for (int i = 0; i < parameters.Count(); ++i) {
    Parameter& parameter = parameters[i];
    parameter.lowerLimit = parameter.upperLimit = kMissingValue;
    if (!parameter.varies)
      parameter.error = parameter.dependency = parameter.halfWidth = kMissingValue;
  }

  const ChiSquare atFit = fit.statistics.chiSquare;
  const int degrees = atFit.points - parameters.VaryingCount();
  if (degrees <= 0) return fit.errors.Fail("There are no more points than varying parameters.");
  const double f = coreutil::FisherQuantile(fit.settings.confLevel, 1, degrees);
  const double t = TwoSidedQuantile(fit.statistics, fit.settings.confLevel);
  if (IsMissing(f) || IsMissing(t)) return fit.errors.Fail("CONF must lie between 0 and 1.");

  const platform::ScopedValue silence(fit.errors.msgPrompt, ErrorState::kSilent);
  const platform::ScopedValue statistics(fit.statistics);
  FitProfile profile(fit);
  const ProfileLimits limits =
      FindProfileLimits(profile, profile.Start(atFit.ssr * (f / degrees + 1), t));
  fit.ShowStatus(abi::FitStatus::None);

  for (std::size_t k = 0; k < limits.lower.size(); ++k) {
    Parameter& parameter = parameters[profile.IndexOf(static_cast<int>(k))];
    parameter.lowerLimit = limits.lower[k];
    parameter.upperLimit = limits.upper[k];
  }
  if (limits.stopped) return FitError::Stopped;
  return PrepareFit(fit);  // The constraints were last reduced for one parameter fewer.
}

FitError PrepareBandFactor(FitObject& fit, double level) {
  if (const FitError error = UpdateStatistics(fit); error != FitError::None) return error;
  FitStatistics& statistics = fit.statistics;
  statistics.tValue = TwoSidedQuantile(statistics, level);
  if (IsMissing(statistics.tValue)) {
    return fit.errors.Fail(
        "A band needs a level between 0 and 1, and more points than parameters.");
  }
  statistics.tValue *= std::sqrt(statistics.chiSquare.reduced);
  return FitError::None;
}

}  // namespace kavolt::fit
