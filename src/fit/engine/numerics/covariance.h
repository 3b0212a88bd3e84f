// What follows from the normal equations: the step of an iteration, and the parameters' errors.
#pragma once

#include <optional>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Solves (alpha + mu diag(alpha)) delta = beta.
FitError SolveDampedSystem(FitObject& fit, double mu, DampedStep& step);

// Forms the variance-covariance matrix. If that fails, all its elements are missing.
FitError InvertCurvature(FitObject& fit);

// Warns of the two parameters whose effects are most nearly the same, if they are too nearly so.
FitError CheckMutualDependency(FitObject& fit);

// The standard errors, confidence half-widths and dependencies.
void ComputeParameterErrors(FitObject& fit);

// Student's t for a two-sided interval at the fit's degrees of freedom; missing if there are none.
double TwoSidedQuantile(const FitStatistics& statistics, double level);

}  // namespace kavolt::fit
