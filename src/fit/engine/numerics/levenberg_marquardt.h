#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Iterates a prepared fit until it converges, cannot be improved or has had its iterations, and
// then computes the errors. MutualDependency is a warning that comes with a finished fit.
FitError RunLevenbergMarquardt(FitObject& fit, int iterations);

}  // namespace kavolt::fit
