// The observations of a regression and their rows.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "objects/stat/real.h"

namespace kavolt::stat {

// The observations that a regression uses, and the rows they came from.
struct Points {
  // The rows of the points; empty where they are every row from firstRow on.
  std::vector<int> rows;
  int firstRow = 0;
  std::vector<double> x;  // one for each point, or one for each point and regressor
  std::vector<double> y;
  std::vector<double> sigma;  // empty without error bars

  // Every row of a range read in place, in the memory that the core lends, while it lends it;
  // x and y are then empty.
  struct InPlace {
    const double* x;
    const double* y;
    int count;
  };
  std::optional<InPlace> inPlace;

  int Count() const { return inPlace ? inPlace->count : static_cast<int>(y.size()); }
  int Row(int i) const { return rows.empty() ? firstRow + i : rows[i]; }
  std::span<const double> Xs() const { return inPlace ? std::span(inPlace->x, Count()) : x; }
  std::span<const double> Ys() const { return inPlace ? std::span(inPlace->y, Count()) : y; }
  Real Weight(int i) const { return sigma.empty() ? 1 : 1 / Square(sigma[i]); }
};

// A residual sum of squares that is no more than the rounding of our own arithmetic, far below what
// the data can resolve, is a perfect fit.
inline Real WithoutRounding(Real residualSquares, Real dataSquares) {
  constexpr Real kRounding = 8 * std::numeric_limits<Real>::epsilon();
  return residualSquares <= Square(kRounding) * dataSquares ? 0 : residualSquares;
}

}  // namespace kavolt::stat
