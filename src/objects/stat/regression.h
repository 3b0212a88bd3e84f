// Regression, the base of LR, MR and PR: how each reads its points and weights, and how each writes
// its residuals, fitted curve and confidence bands.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "objects/stat/points.h"
#include "objects/stat/stat_method.h"

namespace kavolt::stat {

// What the regressions share: reading the points, and writing residuals, curves and bands.
class Regression : public StatMethod {
 public:
  using StatMethod::StatMethod;

 protected:
  // How a regression reads DATA and ERRBARDATA, and the codes under which it fails.
  struct Input {
    StatError unbound;
    StatError empty;
    StatError badWeight;
    bool takesNegativeErrors;
    // Whether the points may be read in place (Points::inPlace), leaving x and y empty.
    bool readsInPlace = false;
  };

  struct Curve {
    std::function<Real(Real x)> valueAt;
    // The variance of that value, in units of the residual variance. Empty where there are no
    // bands.
    std::function<Real(Real x)> leverageAt;
  };

  // Logs an error, and answers false, if the dataset is unknown or has no rows.
  bool CheckSource(nu::NuData& source, std::string_view name, StatError unbound,
                   StatError empty) const;

  // Null if they cannot be read. The points stay until the next call, or, read in place, until the
  // core changes the dataset.
  const Points* LoadPoints(const Input& input);

  // Point i goes to its own row plus `shift`. There is nothing to do without RESDATA.
  bool WriteResiduals(nu::NuData& target, const Points& points,
                      const std::function<double(int i)>& residualAt, int shift = 0) const;

  // Fills FITYDATA and the bands over the rows of FITXDATA, if there is one.
  bool WriteCurves(const Curve& curve, StatError failure) const;

  abi::RowRange dataRows_;  // of the last LoadPoints
  Result intercept_, interceptError_, interceptP_;
  Result t_;

 private:
  bool WriteBands(const nu::NuData& grid, const Curve& curve, StatError failure) const;

  Points points_;
};

}  // namespace kavolt::stat
