#include "fit/engine/numerics/profile_limits.h"

#include <cmath>
#include <optional>
#include <utility>

#include "abi/missing.h"

namespace kavolt::fit {
namespace {

constexpr int kMaxSteps = 34;
constexpr double kAccuracy = 0.0005;  // of a limit, relative to its distance from the fitted value
constexpr double kNoise = 1e-13;

class Profiler {
 public:
  Profiler(ProfileProblem& problem, const ProfileStart& start) : problem_(problem), start_(start) {}

  bool IsStopped() const { return stopped_; }

  // `side` is -1 for the lower limit and +1 for the upper one.
  std::optional<double> ProfileLimit(int k, int side) {
    const double error = start_.errors[k];
    if (start_.target <= start_.ssr || IsMissing(error) || stopped_) return std::nullopt;
    problem_.Hold(k);
    const std::optional<double> limit = Search(k, start_.values[k] + side * start_.t * error);
    problem_.Release();
    ++searchesDone_;
    return limit;
  }

 private:
  // The smallest sum of squares with the parameter held at a value.
  std::optional<double> RefitAt(double value) {
    double ssr = 0;
    const FitError error = problem_.RefitAt(value, ssr);
    stopped_ = error == FitError::Stopped;
    if (error != FitError::None && error != FitError::MutualDependency) return std::nullopt;
    return ssr;
  }

  void ShowProgress(int step) {
    const int searches = 2 * static_cast<int>(start_.values.size());
    problem_.ShowProgress(100 * (searchesDone_ * kMaxSteps + step) / (searches * kMaxSteps));
  }

  // The secant method, started a tenth of the way back from the linear estimate.
  std::optional<double> Search(int k, double value) {
    const double centre = start_.values[k];
    const double target = start_.target;
    std::optional<double> ssr = RefitAt(value);
    double otherValue = value - 0.1 * (value - centre);
    std::optional<double> otherSsr = ssr ? RefitAt(otherValue) : std::nullopt;

    for (int step = 0; step < kMaxSteps && ssr && otherSsr; ++step) {
      ShowProgress(step);
      const double run = value - otherValue;
      const double rise = *ssr - *otherSsr;
      if (run == 0) break;
      // A step too short to measure tells nothing of the slope, which then counts as 1. The first
      // is measured absolutely, the secant steps against the distance from the fitted value.
      const double shortest = step == 0 ? kNoise : std::abs(value - centre) * kNoise;
      const double slope = std::abs(run) > shortest ? rise / run : 1;
      if (std::abs((value - centre) * slope) * kAccuracy > std::abs(*ssr - target)) return value;
      if (std::abs(*ssr - start_.ssr) * kNoise >= std::abs(rise)) break;

      otherValue = std::exchange(value, value + (target - *ssr) * run / rise);
      otherSsr = std::exchange(ssr, RefitAt(value));
    }
    return std::nullopt;
  }

  ProfileProblem& problem_;
  const ProfileStart& start_;
  int searchesDone_ = 0;
  bool stopped_ = false;
};

}  // namespace

// A search that ends on the wrong side of the fitted value shows that neither can be trusted.
ProfileLimits FindProfileLimits(ProfileProblem& problem, const ProfileStart& start) {
  const std::size_t count = start.values.size();
  ProfileLimits limits{.lower = std::vector(count, kMissingValue),
                       .upper = std::vector(count, kMissingValue)};
  Profiler profiler(problem, start);
  for (std::size_t k = 0; k < count; ++k) {
    const int position = static_cast<int>(k);
    const double fitted = start.values[k];
    problem.Profiling(position);
    const std::optional<double> lower = profiler.ProfileLimit(position, -1);
    const std::optional<double> upper = profiler.ProfileLimit(position, +1);
    if (upper && *upper <= fitted) continue;
    if (lower && *lower < fitted) limits.lower[k] = *lower;
    limits.upper[k] = upper.value_or(kMissingValue);
  }
  limits.stopped = profiler.IsStopped();
  return limits;
}

}  // namespace kavolt::fit
