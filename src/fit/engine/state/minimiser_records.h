// What the minimisers of a fit work with and leave behind, apart from the fit itself.
#pragma once

#include <optional>

#include "fit/engine/numerics/linear_algebra.h"

namespace kavolt::fit {

// How well the function matches the data at some parameter values.
struct ChiSquare {
  double ssr = 0;       // the weighted sum of squared residuals
  double reduced = 0;   // ssr for each degree of freedom
  double ssrRatio = 0;  // ssr against the weighted sum of (|y| + |f|)^2
  int points = 0;
};

// The damping and the counts of the minimisers, which outlive a run.
struct IterationState {
  static constexpr double kInitialMu = 0.001;

  double mu = kInitialMu;
  double muMin = kInitialMu;
  int nIter = 0;
  int sincePreparation = 0;
  int evaluations = 0;
  int curRow = 0;
};

struct MinimiserSettings {
  double tolerance = 0;   // of the relative change of the sum of squares
  double paraChange = 1;  // the share of each step that is taken
  int maxIter = 0;        // Levenberg-Marquardt runs nothing for 0; the simplex's evaluations
  double singularCriterion = 0;  // below which share of the largest a singular value is left out
};

// What one pass over the data gives at some parameter values: the sums of squares and the
// curvature together.
struct NormalEquations {
  Matrix alpha;  // J'WJ
  Vector beta;   // J'W(y - f)
  ChiSquare chiSquare;
  // The share of the weighted spread of y about its mean that the function accounts for, 1 - ssr /
  // spread, as the last pass that went over all the data found it: one that ends early leaves it.
  std::optional<double> determination;
  // Rows that the pass left out because the function gave no value or no derivatives there. Where
  // it gave a value, a pass for the sums of squares alone would have counted the row.
  int unservedRows = 0;
};

struct DampedStep {
  Vector delta;
  // Under constraints, or if some parameter has no influence at all: the inverse (or
  // pseudo-inverse) of the damped matrix that gave the step, the metric to confine it in.
  std::optional<Matrix> metric;
};

}  // namespace kavolt::fit
