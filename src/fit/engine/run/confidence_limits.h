// The confidence limits of a fit's parameters, and the factor of its bands.
#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Finds for each varying parameter of a prepared fit the values at which the sum of squares, with
// the others refitted, reaches the threshold of the F test. A limit that is not found is missing.
// The parameters and their errors stay as they are.
FitError ComputeConfidenceLimits(FitObject& fit);

// Brings the statistics up to date and makes their tValue t * sqrt(chi-square) at that level. A
// band then lies tValue * sqrt(v) from the curve, or for predictions tValue * sqrt(1 + v), v the
// variance of the fitted value.
FitError PrepareBandFactor(FitObject& fit, double level);

}  // namespace kavolt::fit
