#pragma once

#include <vector>

#include "objects/stat/real.h"

namespace kavolt::stat {

// The observations that a regression uses, and the rows they came from.
struct Points {
  std::vector<int> rows;
  std::vector<double> x;  // one for each point, or one for each point and regressor
  std::vector<double> y;
  std::vector<double> sigma;  // empty without error bars

  int Count() const { return static_cast<int>(y.size()); }
  Real Weight(int i) const { return sigma.empty() ? 1 : 1 / Square(sigma[i]); }
};

// A residual sum of squares that is no more than the rounding of our own arithmetic, far below what
// the data can resolve, is a perfect fit.
inline Real WithoutRounding(Real residualSquares, Real dataSquares) {
  constexpr Real kRounding = 8 * std::numeric_limits<Real>::epsilon();
  return residualSquares <= Square(kRounding) * dataSquares ? 0 : residualSquares;
}

}  // namespace kavolt::stat
