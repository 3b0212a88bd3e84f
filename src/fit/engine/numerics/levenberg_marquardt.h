// The Levenberg-Marquardt method over a least-squares problem.
#pragma once

#include "fit/engine/numerics/least_squares_problem.h"

namespace kavolt::fit {

struct Minimised {
  FitError error = FitError::None;
  bool countsIterations = false;  // the iterations done count towards the session's
};

// Iterates from the present values until the sum of squares converges, cannot be reduced or the
// iterations are done. Success leaves the normal equations of the final values formed.
Minimised MinimiseByLevenbergMarquardt(LeastSquaresProblem& problem,
                                       const MinimiserSettings& settings, IterationState& state,
                                       int iterations);

}  // namespace kavolt::fit
