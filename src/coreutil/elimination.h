// Two eliminations of Gauss and Jordan, side by side. They differ on purpose: each follows the
// procedure prescribed for its own use, and results are compared to the last digit.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "coreutil/dense_matrix.h"

namespace kavolt::coreutil {

// The fitter's, for any square matrix: full pivoting, carried in long double. Only a pivot of
// exactly zero makes them fail.
std::optional<std::vector<double>> SolveByFullPivoting(const DenseMatrix<double>& a,
                                                       std::span<const double> b);
std::optional<DenseMatrix<double>> InvertByFullPivoting(const DenseMatrix<double>& a);

// The regressions', for a matrix X'X: scaled to a unit diagonal and eliminated without exchanges,
// which a positive definite matrix does not need. None if the columns of X depend on each other,
// whatever their units.
std::optional<DenseMatrix<long double>> InvertPositiveDefinite(const DenseMatrix<long double>& a);

}  // namespace kavolt::coreutil
