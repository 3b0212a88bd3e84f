#include "fit/engine/numerics/bounded_step.h"

#include <cmath>
#include <vector>

#include "fit/engine/numerics/damped_system.h"

namespace kavolt::fit {
namespace {

// The parameters that a trial has settled, with where each of them goes.
struct Settled {
  std::vector<bool> is;
  Vector values;

  std::vector<int> Others() const {
    std::vector<int> free;
    for (int k = 0; k < static_cast<int>(is.size()); ++k) {
      if (!is[k]) free.push_back(k);
    }
    return free;
  }
};

// The damped system of the free parameters: that of all, less the rows and columns of the settled
// ones, whose moves (in units of the step) pass to the right-hand side. The damping of a diagonal
// term is that of the whole system.
NormalEquations FreeSystem(const NormalEquations& equations, const std::vector<int>& free,
                           const Settled& settled, std::span<const double> origin,
                           double paraChange) {
  const int n = static_cast<int>(free.size());
  NormalEquations system{.alpha = Matrix(n, n), .beta = Vector(n)};
  for (int i = 0; i < n; ++i) {
    system.beta[i] = equations.beta[free[i]];
    for (int j = 0; j < n; ++j) system.alpha(i, j) = equations.alpha(free[i], free[j]);
    for (std::size_t k = 0; k < settled.is.size(); ++k) {
      if (!settled.is[k]) continue;
      // Where none of the step is taken, nothing moves.
      const double delta = paraChange == 0 ? 0 : (settled.values[k] - origin[k]) / paraChange;
      system.beta[i] -= equations.alpha(free[i], static_cast<int>(k)) * delta;
    }
  }
  return system;
}

// The metric of the free parameters as one of all, in which the settled ones do not move.
Matrix Embedded(const Matrix& metric, const std::vector<int>& free, int size) {
  Matrix whole(size, size);
  for (std::size_t i = 0; i < free.size(); ++i) {
    for (std::size_t j = 0; j < free.size(); ++j) {
      whole(free[i], free[j]) = metric(static_cast<int>(i), static_cast<int>(j));
    }
  }
  return whole;
}

}  // namespace

// Each round settles the parameters that the bounds cut short, so there are at most as many
// rounds as parameters. Until a bound cuts a step short, the trial is the plain damped step.
std::optional<BoundedTrial> FormBoundedTrial(const NormalEquations& equations,
                                             const DampingRule& rule,
                                             std::span<const double> origin,
                                             const BoundsRule& bounds) {
  const int size = static_cast<int>(origin.size());
  Settled settled{.is = std::vector<bool>(size), .values = Vector(origin.begin(), origin.end())};
  for (bool anySettled = false;;) {
    const std::vector<int> free = settled.Others();
    BoundedTrial trial{.values = settled.values};
    if (free.empty()) return trial;
    const NormalEquations system =
        anySettled ? FreeSystem(equations, free, settled, origin, rule.paraChange) : equations;
    std::optional<DampedStep> step =
        SolveDampedSystem(system, rule.mu, rule.constrained, rule.singularCriterion);
    if (!step) return std::nullopt;
    for (std::size_t i = 0; i < free.size(); ++i) {
      trial.values[free[i]] = origin[free[i]] + rule.paraChange * step->delta[i];
    }

    Vector bounded = trial.values;
    bounds(origin, bounded);
    bool cutShort = false;
    for (int k : free) {
      // A step that is not a number fails as it would unbounded.
      if (bounded[k] == trial.values[k] || std::isnan(trial.values[k])) continue;
      settled.is[k] = true;
      settled.values[k] = bounded[k];
      cutShort = true;
    }
    if (!cutShort) {
      if (step->metric) {
        trial.metric = anySettled ? Embedded(*step->metric, free, size) : std::move(*step->metric);
      }
      return trial;
    }
    anySettled = true;
  }
}

}  // namespace kavolt::fit
