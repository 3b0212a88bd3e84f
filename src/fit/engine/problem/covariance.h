// What follows from the normal equations of a fit: the parameters' errors and their dependency.
#pragma once

#include <optional>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Where the normal equations give no step or covariance: when no parameter has any influence, a
// failure if the user can be told, and when their decomposition fails.
FitError ReportNoCurvature(FitObject& fit);
FitError ReportDecompositionFailure(FitObject& fit);

// Forms the variance-covariance matrix. If that fails, all its elements are missing.
FitError InvertCurvature(FitObject& fit);

// Warns of the two parameters whose effects are most nearly the same, if they are too nearly so.
FitError CheckMutualDependency(FitObject& fit);

// The standard errors, confidence half-widths and dependencies.
void ComputeParameterErrors(FitObject& fit);

// Student's t for a two-sided interval at the fit's degrees of freedom; missing if there are none.
double TwoSidedQuantile(const FitStatistics& statistics, double level);

}  // namespace kavolt::fit
