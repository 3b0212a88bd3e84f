// Confidence limits of the parameters by profiling: one parameter is held at trial values while
// the others are refitted, until the sum of squares reaches the level of the F test.
#pragma once

#include <vector>

#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {

// What the search sees of a fitted problem: its varying parameters, by their position k.
class ProfileProblem {
 public:
  virtual ~ProfileProblem() = default;

  // From here on parameter k is held where RefitAt puts it; the others go on varying.
  virtual void Hold(int k) = 0;
  // The held parameter at `value` and the others refitted from where the last refit left them:
  // the smallest sum of squares found there.
  virtual FitError RefitAt(double value, double& ssr) = 0;
  // Every parameter back at its fitted value, varying as before.
  virtual void Release() = 0;

  // What the search reports as it goes: the limits of parameter k are searched for now, and the
  // share of the whole search that is done.
  virtual void Profiling(int /*k*/) {}
  virtual void ShowProgress(int /*percent*/) {}
};

struct ProfileStart {
  std::vector<double> values;  // the fitted values of the varying parameters
  std::vector<double> errors;  // and their standard errors
  double ssr = 0;              // at the fitted values
  double target = 0;           // the sum of squares at a limit
  double t = 0;                // the first trial lies t errors from the fitted value
};

struct ProfileLimits {
  std::vector<double> lower, upper;  // by position, missing where no limit was found
  bool stopped = false;              // the user asked to stop; the limits not searched are missing
};

ProfileLimits FindProfileLimits(ProfileProblem& problem, const ProfileStart& start);

}  // namespace kavolt::fit
