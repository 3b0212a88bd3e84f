// The width of the confidence and prediction bands round a fitted curve.
#pragma once

#include <optional>

#include "fit/engine/numerics/evaluator.h"
#include "fit/engine/numerics/refit.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Brings the statistics up to date and makes their tValue t * sqrt(chi-square) at that level. A
// band then lies tValue * sqrt(v) from the curve, or for predictions tValue * sqrt(1 + v).
FitError PrepareBandFactor(FitObject& fit, const Refit& refit, double level);

// That v: g'Cg for the gradient g, at the evaluator's point, of the set's dependent at `position`.
// The function's values are left in the records.
std::optional<double> FittedValueVariance(const FitObject& fit, Evaluator& evaluator, int position);

}  // namespace kavolt::fit
