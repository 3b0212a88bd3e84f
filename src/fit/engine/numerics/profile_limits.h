#pragma once

#include "fit/engine/numerics/refit.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Finds for each varying parameter of a prepared fit the values at which the sum of squares, with
// the others refitted, reaches the threshold of the F test. A limit that is not found is missing.
// The parameters and their errors stay as they are.
FitError ComputeConfidenceLimits(FitObject& fit, const Refit& refit);

}  // namespace kavolt::fit
