// Runs a minimiser, with all that has to happen before and after.
#pragma once

#include "fit/engine/problem/fit_run.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Begins a session if there is none.
FitError RunFitIterations(FitObject& fit, RunRequest request);

// Checks the parameters and the data, and prepares the constraints.
FitError PrepareFit(FitObject& fit);

// Computes the statistics again if the parameters or the data have changed.
FitError UpdateStatistics(FitObject& fit);

}  // namespace kavolt::fit
