#include "fit/engine/numerics/profile_limits.h"

#include <cmath>
#include <utility>

#include "coreutil/distributions.h"
#include "coreutil/progress.h"
#include "fit/engine/numerics/chi_square.h"
#include "fit/engine/numerics/covariance.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {
namespace {

constexpr int kMaxSteps = 34;
constexpr int kRefitIterations = 5;
constexpr double kAccuracy = 0.0005;  // of a limit, relative to its distance from the fitted value
constexpr double kNoise = 1e-13;

class Profiler {
 public:
  Profiler(FitObject& fit, const Refit& refit, double target, double t)
      : fit_(fit),
        refit_(refit),
        fitted_(fit.parameters),
        ssr_(fit.statistics.chiSquare.ssr),
        target_(target),
        t_(t) {}

  bool IsStopped() const { return stopped_; }

  // `side` is -1 for the lower limit and +1 for the upper one.
  std::optional<double> ProfileLimit(int index, int side) {
    const double error = fitted_[index].error;
    if (target_ <= ssr_ || IsMissing(error) || stopped_) return std::nullopt;
    fit_.parameters[index].varies = false;
    const std::optional<double> limit = Search(index, fitted_.Values()[index] + side * t_ * error);
    fit_.parameters = fitted_;
    ++searchesDone_;
    return limit;
  }

 private:
  // The smallest sum of squares with the parameter held at a value.
  std::optional<double> RefitAt(int index, double value) {
    fit_.parameters.Values()[index] = value;
    const FitError error = fit_.parameters.BuildVaryIndex()
                               ? refit_.iterate(fit_, kRefitIterations)
                               : ComputeChiSquare(fit_, fit_.statistics.chiSquare);
    stopped_ = error == FitError::Stopped;
    if (error != FitError::None && error != FitError::MutualDependency) return std::nullopt;
    return fit_.statistics.chiSquare.ssr;
  }

  void ShowProgress(int step) {
    const int searches = 2 * fitted_.VaryingCount();
    progress_.SetPercent(100 * (searchesDone_ * kMaxSteps + step) / (searches * kMaxSteps));
  }

  // The secant method, started a tenth of the way back from the linear estimate.
  std::optional<double> Search(int index, double value) {
    const double centre = fitted_.Values()[index];
    std::optional<double> ssr = RefitAt(index, value);
    double otherValue = value - 0.1 * (value - centre);
    std::optional<double> otherSsr = ssr ? RefitAt(index, otherValue) : std::nullopt;

    for (int step = 0; step < kMaxSteps && ssr && otherSsr; ++step) {
      ShowProgress(step);
      const double run = value - otherValue;
      const double rise = *ssr - *otherSsr;
      if (run == 0) break;
      // A step too short to measure tells nothing of the slope, which then counts as 1. The first
      // is measured absolutely, the secant steps against the distance from the fitted value.
      const double shortest = step == 0 ? kNoise : std::abs(value - centre) * kNoise;
      const double slope = std::abs(run) > shortest ? rise / run : 1;
      if (std::abs((value - centre) * slope) * kAccuracy > std::abs(*ssr - target_)) return value;
      if (std::abs(*ssr - ssr_) * kNoise >= std::abs(rise)) break;

      otherValue = std::exchange(value, value + (target_ - *ssr) * run / rise);
      otherSsr = std::exchange(ssr, RefitAt(index, value));
    }
    return std::nullopt;
  }

  FitObject& fit_;
  const Refit& refit_;
  const Parameters fitted_;
  const double ssr_;
  const double target_;
  const double t_;
  coreutil::Progress progress_{"Calculating Confidence Interval Limits..."};
  int searchesDone_ = 0;
  bool stopped_ = false;
};

struct Limits {
  double lower = kMissingValue;
  double upper = kMissingValue;
};

// A search that ends on the wrong side of the fitted value shows that neither can be trusted.
Limits FindLimits(Profiler& profiler, int index, double fitted) {
  const std::optional<double> lower = profiler.ProfileLimit(index, -1);
  const std::optional<double> upper = profiler.ProfileLimit(index, +1);
  if (upper && *upper <= fitted) return {};
  return {lower && *lower < fitted ? *lower : kMissingValue, upper.value_or(kMissingValue)};
}

}  // namespace

FitError ComputeConfidenceLimits(FitObject& fit, const Refit& refit) {
  if (const FitError error = refit.updateStatistics(fit); error != FitError::None) return error;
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
  Profiler profiler(fit, refit, atFit.ssr * (f / degrees + 1), t);
  std::vector<std::pair<int, Limits>> found;
  for (int index : std::vector(parameters.Varying())) {
    fit.ShowStatus(abi::FitStatus::ConfidenceLimits, parameters[index].name);
    found.emplace_back(index, FindLimits(profiler, index, parameters.Values()[index]));
  }
  fit.ShowStatus(abi::FitStatus::None);

  for (const auto& [index, limits] : found) {
    parameters[index].lowerLimit = limits.lower;
    parameters[index].upperLimit = limits.upper;
  }
  if (profiler.IsStopped()) return FitError::Stopped;
  return refit.prepare(fit);  // The constraints were last reduced for one parameter fewer.
}

}  // namespace kavolt::fit
