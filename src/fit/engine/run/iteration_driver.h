// Runs a minimiser, with all that has to happen before and after.
#pragma once

#include <cstdint>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

enum class RunKind : std::uint8_t {
  Statistics,  // no iterations: the normal equations and the covariance at the present values
  Live,        // Levenberg-Marquardt, showing the function on the data meanwhile
  Iterate,     // Levenberg-Marquardt
  Fit,         // the same, and then the fit curves
  Simplex,
};

struct RunRequest {
  RunKind kind = RunKind::Iterate;
  double count = 0;  // of iterations; 0 only computes the chi-square
  bool fromScript = false;
};

// Begins a session if there is none.
FitError RunFitIterations(FitObject& fit, RunRequest request);

// Checks the parameters and the data, and prepares the constraints.
FitError PrepareFit(FitObject& fit);

// Computes the statistics again if the parameters or the data have changed.
FitError UpdateStatistics(FitObject& fit);

}  // namespace kavolt::fit
