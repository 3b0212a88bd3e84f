// MR, the multiple regression of the statistics object: y on up to thirty columns of a worksheet.
#pragma once

#include <vector>

#include "objects/stat/mrpr_regression.h"

namespace kavolt::stat {

// MR fits y = A + B1 x1 + ... + Bk xk to columns of the worksheet WORKSHEET.
class StatMR : public MRPRRegression {
 public:
  explicit StatMR(StatProperties& owner);

 private:
  static constexpr int kMaxRegressors = 30;

  bool Compute() override;
  std::optional<Points> LoadRows();

  nu::NuDataSetName yData_;
  nu::NuStringVector xData_{kColumnNameWidth};
  nu::NuInt regressorCount_;

  // Only ever assigned.
  nu::NuReal pIn_, pOut_;
  nu::NuWksName bestR2Worksheet_;
};

}  // namespace kavolt::stat
