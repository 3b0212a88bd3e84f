// The step of a Levenberg-Marquardt iteration from the normal equations, and what tells that they
// cannot give one.
#pragma once

#include <optional>

#include "fit/engine/state/minimiser_records.h"

namespace kavolt::fit {

// The first varying parameter that has no influence on the function.
std::optional<int> FindZeroDiagonal(const Matrix& alpha);

// Whether no varying parameter has any influence at all.
bool HasNoCurvature(const Matrix& alpha);

// Solves (alpha + mu diag(alpha)) delta = beta. Without a decomposition of the damped matrix
// there is no step.
std::optional<DampedStep> SolveDampedSystem(const NormalEquations& equations, double mu,
                                            bool constrained, double singularCriterion);

}  // namespace kavolt::fit
