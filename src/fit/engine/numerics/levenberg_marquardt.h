// The Levenberg-Marquardt method over a least-squares problem.
#pragma once

#include <optional>

#include "fit/engine/numerics/least_squares_problem.h"

namespace kavolt::fit {

struct Minimised {
  FitError error = FitError::None;
  bool countsIterations = false;  // the iterations done count towards the session's
  // Those of the present values, or as far as a failed pass formed them; none without a pass.
  std::optional<NormalEquations> equations;
};

// Iterates from the present values until the sum of squares converges, cannot be reduced or the
// iterations are done. Success comes with the normal equations of the final values.
Minimised MinimiseByLevenbergMarquardt(LeastSquaresProblem& problem,
                                       const MinimiserSettings& settings, IterationState& state,
                                       int iterations);

}  // namespace kavolt::fit
