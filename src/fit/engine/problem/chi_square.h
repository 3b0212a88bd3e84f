// Passes over the data: the weighted sum of squares, and the normal equations.
#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Whether the function's values also go to the curves on the data.
enum class LiveValues : bool { Skip, Write };

// Both leave out the rows where a value is missing or the function fails. After an overflow the
// sums are missing.
FitError ComputeChiSquare(FitObject& fit, ChiSquare& result, LiveValues live = LiveValues::Skip);

// A pass that forms the normal equations at the present values, with the sums of squares, and
// shows nothing of itself. A pass that ends early leaves the coefficient of determination that
// `equations` held, and one that fails short of an overflow the chi-square too.
FitError FormNormalEquations(FitObject& fit, NormalEquations& equations);

// Makes them the fit's statistics, at the present values, apart from the covariance.
void StoreNormalEquations(FitObject& fit, NormalEquations equations);

// Both at once, with the host told of the pass.
FitError AccumulateNormalEquations(FitObject& fit);

}  // namespace kavolt::fit
