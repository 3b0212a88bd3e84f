// The weighted least-squares fit that the regressions share.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "objects/stat/matrix.h"
#include "objects/stat/points.h"

namespace kavolt::stat {

// Fills the terms of point i; term 0 is the constant 1.
using TermsAt = std::function<void(int i, std::span<Real> terms)>;

struct LeastSquares {
  NuCvec coefficients;
  NuMX covariance;  // (X'WX)^-1
  std::vector<double> residuals;
  Real weightTotal = 0;
  Real yMean = 0;
  Real residualSquares = 0;
  Real totalSquares = 0;  // about the mean
};

// The weighted least-squares fit of y to the terms, which the caller should centre. None if they
// depend on each other.
std::optional<LeastSquares> SolveLeastSquares(const Points& points, int termCount,
                                              const TermsAt& termsAt);

}  // namespace kavolt::stat
