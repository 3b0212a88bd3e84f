// The damped step of a Levenberg-Marquardt iteration where bounds confine some parameters.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "fit/engine/state/minimiser_records.h"

namespace kavolt::fit {

// Puts `values`, a step from `origin`, where the bounds allow them.
using BoundsRule = std::function<void(std::span<const double> origin, std::span<double> values)>;

struct DampingRule {
  double mu = 0;
  double paraChange = 1;  // the share of the step that is taken
  bool constrained = false;
  double singularCriterion = 0;
};

struct BoundedTrial {
  Vector values;
  // As that of the damped step, over the parameters that the bounds left free.
  std::optional<Matrix> metric;
};

// The values that the damped step from `origin` leads to. A parameter whose step the bounds cut
// short, such as one on a bound that the step would push further out, moves only as far as they
// let it, and the others take the step that is best given that move: the damped system is solved
// again without it, with its move on the right-hand side. Without a decomposition of the damped
// matrix there is no trial.
std::optional<BoundedTrial> FormBoundedTrial(const NormalEquations& equations,
                                             const DampingRule& rule,
                                             std::span<const double> origin,
                                             const BoundsRule& bounds);

}  // namespace kavolt::fit
