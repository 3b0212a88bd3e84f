// The downhill simplex method of Nelder and Mead over a least-squares problem.
#pragma once

#include "fit/engine/numerics/least_squares_problem.h"

namespace kavolt::fit {

// Minimises the sum of squares with at most about `settings.maxIter` evaluations. Even after a
// failure the values are those of the best vertex, whose chi-square is accepted.
FitError MinimiseBySimplex(LeastSquaresProblem& problem, const MinimiserSettings& settings,
                           IterationState& state);

}  // namespace kavolt::fit
