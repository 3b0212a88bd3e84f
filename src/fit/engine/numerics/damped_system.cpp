#include "fit/engine/numerics/damped_system.h"

namespace kavolt::fit {

std::optional<int> FindZeroDiagonal(const Matrix& alpha) {
  for (int k = 0; k < alpha.Rows(); ++k) {
    if (alpha(k, k) == 0) return k;
  }
  return std::nullopt;
}

bool HasNoCurvature(const Matrix& alpha) {
  double trace = 0;
  for (int k = 0; k < alpha.Rows(); ++k) trace += alpha(k, k);
  return trace == 0;
}

// Under linear constraints the step is that of the damped system on them: the unconstrained step
// projected in the metric of the damped matrix, whose inverse comes with the step for that.
std::optional<DampedStep> SolveDampedSystem(const NormalEquations& equations, double mu,
                                            bool constrained, double singularCriterion) {
  Matrix damped = equations.alpha;
  for (int k = 0; k < damped.Rows(); ++k) damped(k, k) *= 1 + mu;

  const bool degenerate = FindZeroDiagonal(equations.alpha).has_value();
  std::optional<Matrix> inverse;
  if (!degenerate && !constrained) {
    if (auto delta = SolveByFullPivoting(damped, equations.beta)) {
      return DampedStep{.delta = std::move(*delta)};
    }
  } else if (!degenerate) {
    inverse = InvertByFullPivoting(damped);
  }
  if (!inverse) inverse = SingularValuePseudoInverse(damped, singularCriterion);
  if (!inverse) return std::nullopt;
  DampedStep step{.delta = Multiply(*inverse, equations.beta)};
  if (degenerate || constrained) step.metric = std::move(inverse);
  return step;
}

}  // namespace kavolt::fit
