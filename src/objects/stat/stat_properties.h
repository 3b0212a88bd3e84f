// The options and results that the regressions share.
#pragma once

#include "objects/stat/nu_wks.h"

namespace kavolt::stat {

// The options and results that the regressions share.
class StatProperties : public NuWks {
 public:
  // Makes every result missing, so that none of an earlier run passes as new.
  void ClearResults();

  void SetDegrees(int regression, int residual, int total);

  nu::NuReal confLevel;
  nu::NuInt chiSqrErr;
  nu::NuDataSetName errBarData;

  nu::NuDataSetName fitXData, fitYData, resData;
  nu::NuDataSetName uclData, lclData, uplData, lplData;

  NuParaVector df;
  nu::NuInt nPts;
  Result r, sd, xMean, yMean, cod, adRsq;
  Result ssr, sse, ssto, sxx, msr, mse, wTotal, fValue, pValue;
};

}  // namespace kavolt::stat
