#include "objects/stat/stat_properties.h"

namespace kavolt::stat {

void StatProperties::ClearResults() {
  for (Result* result : {&r, &sd, &xMean, &yMean, &cod, &adRsq, &ssr, &sse, &ssto, &sxx, &msr, &mse,
                         &wTotal, &fValue, &pValue}) {
    result->Store(kUndefined);
  }
  nPts.Reset();
  df.Reset();
}

void StatProperties::SetDegrees(int regression, int residual, int total) {
  df.Store(0, regression);
  df.Store(1, residual);
  df.Store(2, total);
}

}  // namespace kavolt::stat
