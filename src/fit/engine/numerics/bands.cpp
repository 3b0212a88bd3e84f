#include "fit/engine/numerics/bands.h"

#include <algorithm>
#include <cmath>

#include "fit/engine/numerics/covariance.h"

namespace kavolt::fit {

FitError PrepareBandFactor(FitObject& fit, const Refit& refit, double level) {
  if (const FitError error = refit.updateStatistics(fit); error != FitError::None) return error;
  FitStatistics& statistics = fit.statistics;
  statistics.tValue = TwoSidedQuantile(statistics, level);
  if (IsMissing(statistics.tValue)) {
    return fit.errors.Fail(
        "A band needs a level between 0 and 1, and more points than parameters.");
  }
  statistics.tValue *= std::sqrt(statistics.chiSquare.reduced);
  return FitError::None;
}

std::optional<double> FittedValueVariance(const FitObject& fit, Evaluator& evaluator,
                                          int position) {
  if (fit.statistics.varying != fit.parameters.Varying()) return std::nullopt;
  if (!evaluator.NumericGradientAtPoint()) return std::nullopt;
  const std::span<const int> columns = evaluator.Columns();
  const std::span<const double> gradient = evaluator.JacobianRow(position);
  double variance = 0;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    for (std::size_t l = 0; l < columns.size(); ++l) {
      variance += gradient[k] * fit.statistics.varCov(columns[k], columns[l]) * gradient[l];
    }
  }
  if (!std::isfinite(variance)) return std::nullopt;
  return std::max(variance, 0.0);  // Rounding can take it just below zero.
}

}  // namespace kavolt::fit
