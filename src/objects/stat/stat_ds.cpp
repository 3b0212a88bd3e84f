#include "objects/stat/stat_ds.h"

#include <algorithm>

#include "objects/stat/significance.h"

namespace kavolt::stat {

StatDS::StatDS(StatProperties& owner) : StatMethod(owner) {
  DeclareArguments({&ignoredArgument_});
  DeclareSubMembers({
      {&data_, "DATA"},
      {&columnNames_, "CNAME"},
      {&size_, "SIZE"},
      {&missing_, "MISSING"},
      {&mean_, "MEAN"},
      {&se_, "SE"},
      {&lowerLimit_, "CIL"},
      {&upperLimit_, "CIU"},
      {&sd_, "SD"},
      {&minimum_, "MIN"},
      {&maximum_, "MAX"},
      {&range_, "RANGE"},
      {&median_, "MEDIAN"},
      {&medianLowerLimit_, "MEDCIL"},
      {&medianUpperLimit_, "MEDCIU"},
      {&sum_, "SUM"},
      {&squares_, "SSQ"},
      {&variance_, "VAR"},
      {&absoluteDeviation_, "AD"},
      {&skewness_, "SKEW"},
      {&kurtosis_, "KURT"},
      {&geoMean_, "GEOMEAN"},
      {&normality_, "TESTNORM"},
      {&confLevel_, "CONFLEV"},
      {&quartile25_, "QUARTL25"},
      {&quartile50_, "QUARTL50"},
      {&quartile75_, "QUARTL75"},
      {&more_, "MORE"},
      {&percent_, "PERCENT"},
      {&percentile_, "PERCENTILE"},
      {&interpolate_, "INTERPOLATE"},
  });
}

bool StatDS::Compute() {
  const nu::NuSourceData data(data_.Text());
  if (data.HasFailed()) return false;
  std::vector<double> values;
  values.reserve(data.Rows().Count());
  for (int row = data.Rows().first; row < data.Rows().end; ++row) {
    const double value = data.GetValue(row);
    if (!IsMissing(value) && !std::isnan(value)) values.push_back(value);
  }

  KSStatVec sample(std::move(values));
  StoreSums(sample, data.Rows().Count());
  StoreSpread(sample);
  if (IsWanted({&normality_})) normality_.Store(sample.NormalityTest());
  StorePercentiles(sample);
  return true;
}

bool StatDS::IsWanted(std::initializer_list<const Result*> results) const {
  return more_.Value() > 0 || std::ranges::any_of(results, &Result::IsMarkerValue);
}

void StatDS::StoreSums(const KSStatVec& sample, int rowCount) {
  size_.SetValue(sample.Count());
  missing_.SetValue(rowCount - sample.Count());
  sum_.Store(sample.Sum());
  mean_.Store(sample.Mean());
  minimum_.Store(sample.Minimum());
  maximum_.Store(sample.Maximum());
  range_.Store(sample.Maximum() - sample.Minimum());
  geoMean_.Store(geoMean_.IsMarkerValue() ? sample.GeometricMean() : kUndefined);
}

void StatDS::StoreSpread(const KSStatVec& sample) {
  if (IsWanted({&absoluteDeviation_})) absoluteDeviation_.Store(sample.MeanAbsoluteDeviation());

  const bool wantsMoments = IsWanted({&sd_, &squares_, &variance_, &skewness_, &kurtosis_, &se_});
  const bool wantsLimits = IsWanted({&lowerLimit_, &upperLimit_});
  if (!wantsMoments && !wantsLimits) return;
  const KSStatVec::Moments moments = sample.CentralMoments();
  const Real standardError = std::sqrt(moments.variance / sample.Count());
  if (wantsMoments) {
    squares_.Store(moments.squares);
    variance_.Store(moments.variance);
    sd_.Store(std::sqrt(moments.variance));
    se_.Store(standardError);
    skewness_.Store(moments.skewness);
    kurtosis_.Store(moments.kurtosis);
  }
  if (wantsLimits) {
    const Real halfWidth = standardError * TwoSidedT(confLevel_.Value(), sample.Count() - 1);
    lowerLimit_.Store(sample.Mean() - halfWidth);
    upperLimit_.Store(sample.Mean() + halfWidth);
  }
}

void StatDS::StorePercentiles(KSStatVec& sample) {
  const auto store = [&](Result& result, double percent, bool interpolate) {
    if (!IsWanted({&result})) return;
    const bool isInside = percent > 0 && percent < 100;
    result.Store(isInside ? sample.Percentile(percent, interpolate) : kUndefined);
  };
  const bool interpolate = interpolate_.Value() != 0;
  store(median_, 50, true);
  store(quartile25_, 25, interpolate);
  store(quartile50_, 50, interpolate);
  store(quartile75_, 75, interpolate);
  store(percentile_, percent_.Value(), interpolate);
}

}  // namespace kavolt::stat
