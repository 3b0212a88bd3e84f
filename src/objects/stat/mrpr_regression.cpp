#include "objects/stat/mrpr_regression.h"

#include <algorithm>

#include "objects/stat/significance.h"

namespace kavolt::stat {

void MRPRRegression::DeclareCoefficients() {
  DeclareSubMembers({{&intercept_, "A"},
                     {&interceptError_, "ASE"},
                     {&interceptP_, "AP"},
                     {&slopes_, "B"},
                     {&slopeErrors_, "BSE"},
                     {&t_, "T"},
                     {&slopePs_, "BP"}});
}

void MRPRRegression::ClearResults() {
  stat_.ClearResults();
  for (Result* result : {&intercept_, &interceptError_, &interceptP_, &t_})
    result->Store(kUndefined);
  for (NuParaVector* vector : {&slopes_, &slopeErrors_, &slopePs_}) vector->Fill(kMissingValue);
}

std::optional<LeastSquares> MRPRRegression::Solve(const Points& points, int regressors,
                                                  const TermsAt& termsAt) {
  stat_.nPts.SetValue(points.Count());
  stat_.SetDegrees(regressors, points.Count() - regressors - 1, points.Count() - 1);
  auto fit = SolveLeastSquares(points, regressors + 1, termsAt);
  if (!fit) {
    nu::LogScriptError(static_cast<std::int32_t>(StatError::SingularMatrix), "NuMX");
    Fail(StatError::SolveFailed, "the regressors are constant or depend on each other");
  }
  return fit;
}

void MRPRRegression::StoreResults(const LeastSquares& fit, const NuMX& toRaw) {
  const int regressors = toRaw.Order() - 1;
  const int degrees = stat_.nPts.Value() - regressors - 1;
  stat_.wTotal.Store(fit.weightTotal);
  stat_.yMean.Store(fit.yMean);
  StoreVarianceTable(fit, regressors, degrees);
  StoreParameters(fit, toRaw, degrees);
  t_.Store(TwoSidedT(stat_.confLevel.Value(), degrees));
}

void MRPRRegression::StoreVarianceTable(const LeastSquares& fit, int regressors, int degrees) {
  // The model holds the mean, so only rounding can make this negative.
  const Real explained = std::max<Real>(fit.totalSquares - fit.residualSquares, 0);
  const Real meanExplained = regressors > 0 ? explained / regressors : kUndefined;
  const Real variance = degrees > 0 ? fit.residualSquares / degrees : 0;
  const Real f = degrees > 0 || regressors == 0 ? meanExplained / OrTiny(variance) : 0;
  const Real cod = explained / fit.totalSquares;

  stat_.ssto.Store(fit.totalSquares);
  stat_.sse.Store(fit.residualSquares);
  stat_.ssr.Store(explained);
  stat_.msr.Store(meanExplained);
  stat_.mse.Store(OrTiny(variance));
  stat_.sd.Store(std::sqrt(variance));
  stat_.fValue.Store(f);
  stat_.pValue.Store(FisherTail(f, regressors, degrees));
  stat_.r.Store(std::sqrt(cod));
  stat_.cod.Store(cod);
  stat_.adRsq.Store(AdjustedCod(cod, stat_.nPts.Value(), degrees));
}

void MRPRRegression::StoreParameters(const LeastSquares& fit, const NuMX& toRaw, int degrees) {
  const NuCvec values = toRaw * fit.coefficients;
  const Real scale = stat_.chiSqrErr.Value() != 0 ? stat_.sd.Load() : 1;
  const auto errorOf = [&](int j) {
    return scale * std::sqrt(fit.covariance.QuadraticForm(toRaw.Row(j)));
  };

  intercept_.Store(values[0]);
  interceptError_.Store(errorOf(0));
  interceptP_.Store(errorOf(0) == 0 ? 0 : StudentTails(values[0] / errorOf(0), degrees));

  for (NuParaVector* vector : {&slopes_, &slopeErrors_, &slopePs_}) vector->Reset();
  for (int j = 1; j < toRaw.Order(); ++j) {
    slopes_.Store(j - 1, values[j]);
    if (degrees == 0 || j > NuParaVector::kSize) continue;
    // Only an error of exactly 0 is raised: a missing one keeps its test missing.
    const Real error = errorOf(j) == 0 ? kTinyDivisor : errorOf(j);
    slopeErrors_.Store(j - 1, error);
    slopePs_.Store(j - 1, StudentTails(values[j] / error, degrees));
  }
}

}  // namespace kavolt::stat
