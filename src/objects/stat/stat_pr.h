// PR, the polynomial regression of the statistics object: y on the powers of x up to ORDER.
#pragma once

#include "objects/stat/mrpr_regression.h"

namespace kavolt::stat {

// PR fits y = A + B1 x + ... + Bm x^m, m being ORDER.
class StatPR : public MRPRRegression {
 public:
  explicit StatPR(StatProperties& owner);

 private:
  bool Compute() override;
  bool WriteOutputs(const Points& points, const LeastSquares& fit, Real centre) const;

  nu::NuInt order_;
};

}  // namespace kavolt::stat
