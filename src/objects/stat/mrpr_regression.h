// What the multiple and the polynomial regression share.
#pragma once

#include "objects/stat/least_squares.h"
#include "objects/stat/regression.h"

namespace kavolt::stat {

// What the multiple and the polynomial regression share. Both fit centred terms, and report the
// coefficients of the raw ones.
class MRPRRegression : public Regression {
 protected:
  using Regression::Regression;

  void DeclareCoefficients();
  void ClearResults();
  std::optional<LeastSquares> Solve(const Points& points, int regressors, const TermsAt& termsAt);

  // Row j of `toRaw` gives raw coefficient j in terms of the centred ones.
  void StoreResults(const LeastSquares& fit, const NuMX& toRaw);

 private:
  void StoreVarianceTable(const LeastSquares& fit, int regressors, int degrees);
  void StoreParameters(const LeastSquares& fit, const NuMX& toRaw, int degrees);

  NuParaVector slopes_, slopeErrors_, slopePs_;
};

}  // namespace kavolt::stat
