// DS, the descriptive statistics of one dataset.
#pragma once

#include "objects/stat/sample.h"
#include "objects/stat/stat_method.h"

namespace kavolt::stat {

// DS: the descriptive statistics of one dataset.
class StatDS : public StatMethod {
 public:
  explicit StatDS(StatProperties& owner);

 private:
  void ResetArguments() override { more_.SetValue(1); }
  bool Compute() override;

  bool IsWanted(std::initializer_list<const Result*> results) const;
  void StoreSums(const KSStatVec& sample, int rowCount);
  void StoreSpread(const KSStatVec& sample);
  void StorePercentiles(KSStatVec& sample);

  nu::NuString ignoredArgument_;
  nu::NuDataSetName data_;
  nu::NuStringVector columnNames_{kColumnNameWidth};
  nu::NuInt more_, interpolate_;
  nu::NuReal confLevel_, percent_;

  nu::NuInt size_, missing_;
  Result sum_, mean_, minimum_, maximum_, range_, geoMean_;
  Result absoluteDeviation_, squares_, variance_, sd_, se_, skewness_, kurtosis_;
  Result lowerLimit_, upperLimit_, normality_;
  Result median_, quartile25_, quartile50_, quartile75_, percentile_;
  nu::NuReal medianLowerLimit_, medianUpperLimit_;  // only ever assigned
};

}  // namespace kavolt::stat
