#include "objects/stat/least_squares.h"

namespace kavolt::stat {
namespace {

NuMX NormalMatrix(const Points& points, int termCount, const TermsAt& termsAt) {
  NuMX normal(termCount);
  NuCvec terms(termCount);
  for (int i = 0; i < points.Count(); ++i) {
    termsAt(i, terms);
    const Real weight = points.Weight(i);
    for (int j = 0; j < termCount; ++j) {
      for (int k = 0; k <= j; ++k) normal(j, k) += weight * terms[j] * terms[k];
    }
  }
  for (int j = 0; j < termCount; ++j) {
    for (int k = 0; k < j; ++k) normal(k, j) = normal(j, k);
  }
  return normal;
}

// Fits what the coefficients leave of y, and adds that to them.
void Improve(LeastSquares& fit, const Points& points, const TermsAt& termsAt) {
  NuCvec terms(fit.coefficients.size());
  NuCvec projection(terms.size());
  for (int i = 0; i < points.Count(); ++i) {
    termsAt(i, terms);
    const Real weighted = points.Weight(i) * (points.y[i] - Dot(terms, fit.coefficients));
    for (std::size_t j = 0; j < terms.size(); ++j) projection[j] += weighted * terms[j];
  }
  const NuCvec correction = fit.covariance * projection;
  for (std::size_t j = 0; j < terms.size(); ++j) fit.coefficients[j] += correction[j];
}

void MeasureResiduals(LeastSquares& fit, const Points& points, const TermsAt& termsAt) {
  NuCvec terms(fit.coefficients.size());
  Real dataSquares = 0;
  fit.residuals.reserve(points.Count());
  for (int i = 0; i < points.Count(); ++i) {
    termsAt(i, terms);
    const Real weight = points.Weight(i);
    const Real residual = points.y[i] - Dot(terms, fit.coefficients);
    fit.residuals.push_back(ToCell(residual));
    fit.residualSquares += weight * Square(residual);
    fit.totalSquares += weight * Square(points.y[i] - fit.yMean);
    dataSquares += weight * Square(points.y[i]);
  }
  fit.residualSquares = WithoutRounding(fit.residualSquares, dataSquares);
  fit.totalSquares = WithoutRounding(fit.totalSquares, dataSquares);
}

}  // namespace

std::optional<LeastSquares> SolveLeastSquares(const Points& points, int termCount,
                                              const TermsAt& termsAt) {
  const NuMX normal = NormalMatrix(points, termCount, termsAt);
  auto inverse = normal.Inverse();
  if (!inverse) return std::nullopt;

  LeastSquares fit{.coefficients = NuCvec(termCount),
                   .covariance = std::move(*inverse),
                   .weightTotal = normal(0, 0)};
  for (int i = 0; i < points.Count(); ++i) fit.yMean += points.Weight(i) * points.y[i];
  fit.yMean /= fit.weightTotal;

  // Starting from the mean centres y. The second round wins back the digits that the normal
  // equations lose by squaring the condition number.
  fit.coefficients[0] = fit.yMean;
  Improve(fit, points, termsAt);
  Improve(fit, points, termsAt);
  MeasureResiduals(fit, points, termsAt);
  return fit;
}

}  // namespace kavolt::stat
