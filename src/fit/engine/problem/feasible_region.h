// Keeps the parameters of a fit inside their bounds and its linear constraints.
#pragma once

#include <span>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Parses the function's constraints unless that is done, and reduces them to the parameters that
// vary now. Without the function's switch or a text there are none.
FitError PrepareConstraints(FitObject& fit);

// The bounds first, then the constraints.
FitError ApplyBoundsAndConstraints(FitObject& fit);

// For a step from `previous`: the constraints first, then the bounds. With a metric, the step is
// projected in that before the plain one is tried. Where the bounds undo the projection, the bounds
// they met join it; ConstraintsViolated where the point still breaks a constraint.
FitError ConfineStep(FitObject& fit, std::span<const double> previous, const Matrix* metric);

}  // namespace kavolt::fit
