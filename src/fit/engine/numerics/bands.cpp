#include "fit/engine/numerics/bands.h"

#include <algorithm>
#include <cmath>

namespace kavolt::fit {

std::optional<double> FittedValueVariance(std::span<const double> gradient,
                                          std::span<const int> columns, const Matrix& varCov) {
  double variance = 0;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    for (std::size_t l = 0; l < columns.size(); ++l) {
      variance += gradient[k] * varCov(columns[k], columns[l]) * gradient[l];
    }
  }
  if (!std::isfinite(variance)) return std::nullopt;
  return std::max(variance, 0.0);  // Rounding can take it just below zero.
}

}  // namespace kavolt::fit
