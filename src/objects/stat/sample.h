// The values of a dataset that are not missing, and their statistics.
#pragma once

#include <vector>

#include "objects/stat/real.h"

namespace kavolt::stat {

// The values of a dataset that are not missing. What too few of them leave undefined is kUndefined.
class KSStatVec {
 public:
  struct Moments {
    Real squares = kUndefined;  // of the deviations from the mean
    Real variance = kUndefined;
    Real skewness = kUndefined;
    Real kurtosis = kUndefined;  // in excess of the normal distribution's
  };

  explicit KSStatVec(std::vector<double> values);

  int Count() const { return static_cast<int>(values_.size()); }
  Real Sum() const { return sum_; }
  Real Mean() const { return mean_; }
  Real Minimum() const { return minimum_; }
  Real Maximum() const { return maximum_; }
  Real GeometricMean() const;
  Real MeanAbsoluteDeviation() const;
  Moments CentralMoments() const;

  // These two sort the values, once.
  Real Percentile(double percent, bool interpolate);

  // The p value of the Kolmogorov-Smirnov test against a normal distribution.
  Real NormalityTest();

 private:
  void SortOnce();

  std::vector<double> values_;
  bool isSorted_ = false;
  Real sum_ = 0;
  Real mean_ = kUndefined;
  Real minimum_ = kUndefined;
  Real maximum_ = kUndefined;
};

}  // namespace kavolt::stat
