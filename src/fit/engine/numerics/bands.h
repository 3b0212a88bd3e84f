// The width of the confidence and prediction bands round a fitted curve.
#pragma once

#include <optional>
#include <span>

#include "fit/engine/numerics/linear_algebra.h"

namespace kavolt::fit {

// The variance g'Cg of a fitted value whose gradient g has the derivatives by the parameters at
// `columns` of the covariance matrix C; none if it is not finite.
std::optional<double> FittedValueVariance(std::span<const double> gradient,
                                          std::span<const int> columns, const Matrix& varCov);

}  // namespace kavolt::fit
