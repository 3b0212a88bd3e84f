// Passes over the data: the weighted sum of squares, and the normal equations.
#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Whether the function's values also go to the curves on the data.
enum class LiveValues : bool { Skip, Write };

// Both leave out the rows where a value is missing or the function fails. After an overflow the
// sums are missing.
FitError ComputeChiSquare(FitObject& fit, ChiSquare& result, LiveValues live = LiveValues::Skip);

// Fills the fit's statistics, apart from the covariance, at the present values.
FitError AccumulateNormalEquations(FitObject& fit);

}  // namespace kavolt::fit
