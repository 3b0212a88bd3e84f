#include "fit/engine/numerics/profile_limits.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "abi/missing.h"

namespace kavolt::fit {
namespace {

using testing::Each;
using testing::ElementsAre;

// Two parameters whose sum of squares is a quadratic form round (a0, b0), so that the refit of
// the free one is exact: s(a, b) = s0 + A da^2 + 2 C da db + B db^2.
struct Quadratic {
  double s0 = 2, a0 = 1, b0 = -3;
  double A = 4, B = 1, C = 1.5;

  double At(double a, double b) const {
    const double da = a - a0, db = b - b0;
    return s0 + A * da * da + 2 * C * da * db + B * db * db;
  }
};

class QuadraticProfile final : public ProfileProblem {
 public:
  explicit QuadraticProfile(Quadratic q) : q_(q) {}

  void Hold(int k) override {
    EXPECT_FALSE(held_) << "held twice";
    held_ = k;
  }
  FitError RefitAt(double value, double& ssr) override {
    EXPECT_TRUE(held_);
    if (++refits_ == stopAt) return FitError::Stopped;
    const Quadratic& q = q_;
    if (*held_ == 0) {
      ssr = q.At(value, q.b0 - q.C * (value - q.a0) / q.B);
    } else {
      ssr = q.At(q.a0 - q.C * (value - q.b0) / q.A, value);
    }
    if (flat) ssr = q.s0;
    return FitError::None;
  }
  void Release() override {
    EXPECT_TRUE(held_) << "released without a hold";
    held_.reset();
    ++searches;
  }
  void Profiling(int k) override { profiled.push_back(k); }
  void ShowProgress(int percent) override { shown.push_back(percent); }

  int stopAt = 0;  // the refit that the user stops; none for 0
  bool flat = false;
  int searches = 0;
  std::vector<int> profiled;
  std::vector<int> shown;  // percentages of the whole search

 private:
  Quadratic q_;
  std::optional<int> held_;
  int refits_ = 0;
};

ProfileStart StartOf(const Quadratic& q, double target) {
  return {.values = {q.a0, q.b0}, .errors = {0.3, 0.5}, .ssr = q.s0, .target = target, .t = 2};
}

// Held at a, the other refitted, the profile rises as (A - C^2 / B) da^2, and the limits lie where
// it reaches the target.
TEST(ProfileLimits, LieWhereTheRefittedSumReachesTheTarget) {
  const Quadratic q;
  QuadraticProfile problem(q);
  const double target = q.s0 + 3;
  const ProfileLimits limits = FindProfileLimits(problem, StartOf(q, target));

  const double halfA = std::sqrt(3 / (q.A - q.C * q.C / q.B));
  const double halfB = std::sqrt(3 / (q.B - q.C * q.C / q.A));
  const double accuracy = 1e-3;  // of the distance from the fitted value, as the search promises
  EXPECT_THAT(limits.lower, ElementsAre(testing::DoubleNear(q.a0 - halfA, accuracy * halfA),
                                        testing::DoubleNear(q.b0 - halfB, accuracy * halfB)));
  EXPECT_THAT(limits.upper, ElementsAre(testing::DoubleNear(q.a0 + halfA, accuracy * halfA),
                                        testing::DoubleNear(q.b0 + halfB, accuracy * halfB)));
  EXPECT_FALSE(limits.stopped);
  EXPECT_THAT(problem.profiled, ElementsAre(0, 1));
  EXPECT_EQ(problem.searches, 4);
  EXPECT_TRUE(std::ranges::is_sorted(problem.shown));
  EXPECT_THAT(problem.shown, Each(testing::AllOf(testing::Ge(0), testing::Lt(100))));
  EXPECT_GE(problem.shown.back(), 75);  // within the last of the four searches
}

TEST(ProfileLimits, AreMissingWhereNoneCanBeFound) {
  struct Case {
    const char* what;
    double errorOfA;
    double targetAbove;
    bool flat;
    int stopAt;
    int searches;
    bool stopped;
  };
  const Case cases[] = {
      {"a flat profile", 0.3, 3, true, 0, 4, false},
      {"no error to start from", kMissingValue, 3, false, 0, 2, false},
      {"a target not above the fitted sum", 0.3, 0, false, 0, 0, false},
      {"a stop at the first refit", 0.3, 3, false, 1, 1, true},
  };
  const Quadratic q;
  for (const Case& c : cases) {
    QuadraticProfile problem(q);
    problem.flat = c.flat;
    problem.stopAt = c.stopAt;
    ProfileStart start = StartOf(q, q.s0 + c.targetAbove);
    start.errors[0] = c.errorOfA;
    const ProfileLimits limits = FindProfileLimits(problem, start);
    EXPECT_TRUE(IsMissing(limits.lower[0]) && IsMissing(limits.upper[0])) << c.what;
    EXPECT_EQ(limits.stopped, c.stopped) << c.what;
    EXPECT_EQ(problem.searches, c.searches) << c.what;
    EXPECT_THAT(problem.profiled, ElementsAre(0, 1)) << c.what;
    if (c.stopped) {
      EXPECT_THAT(limits.upper, Each(kMissingValue)) << c.what;  // nothing searched after a stop
    }
  }
}

}  // namespace
}  // namespace kavolt::fit
