#include "objects/stat/sample.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace kavolt::stat {
namespace {

// Q(lambda) = 2 * sum over j of (-1)^(j-1) exp(-2 j^2 lambda^2). The series fails to settle only
// for a lambda so small that Q is 1.
double KolmogorovTail(double lambda) {
  constexpr int kMaxTerms = 200;
  constexpr double kNegligibleToLastTerm = 1e-4;
  constexpr double kNegligibleToSum = 1e-9;
  double sum = 0;
  double previous = 0;
  for (int j = 1; j <= kMaxTerms; ++j) {
    const double term = 2 * std::exp(-2 * lambda * lambda * j * j);
    sum += j % 2 != 0 ? term : -term;
    if (term <= kNegligibleToLastTerm * previous || term <= kNegligibleToSum * sum) return sum;
    previous = term;
  }
  return 1;
}

}  // namespace

KSStatVec::KSStatVec(std::vector<double> values) : values_(std::move(values)) {
  if (values_.empty()) return;
  const auto [minimum, maximum] = std::ranges::minmax(values_);
  minimum_ = minimum;
  maximum_ = maximum;
  for (double value : values_) sum_ += value;

  // The deviations from a first estimate are small, so their sum has next to no rounding.
  const Real estimate = sum_ / Count();
  Real deviations = 0;
  for (double value : values_) deviations += value - estimate;
  mean_ = minimum == maximum ? minimum_ : estimate + deviations / Count();
}

Real KSStatVec::GeometricMean() const {
  if (!(minimum_ > 0)) return kUndefined;
  Real logarithms = 0;
  for (double value : values_) logarithms += std::log(Real{value});
  return std::exp(logarithms / Count());
}

Real KSStatVec::MeanAbsoluteDeviation() const {
  Real deviations = 0;
  for (double value : values_) deviations += std::fabs(value - mean_);
  return values_.empty() ? kUndefined : deviations / Count();
}

KSStatVec::Moments KSStatVec::CentralMoments() const {
  if (Count() < 2) return {};
  Real sum = 0, squares = 0, cubes = 0, fourths = 0;
  for (double value : values_) {
    const Real deviation = value - mean_;
    sum += deviation;
    squares += Square(deviation);
    cubes += Square(deviation) * deviation;
    fourths += Square(Square(deviation));
  }
  const Real n = Count();
  const Real variance = (squares - Square(sum) / n) / (n - 1);
  if (variance == 0 || n <= 3) return {squares, variance};
  return {squares, variance, n * cubes / ((n - 1) * (n - 2) * variance * std::sqrt(variance)),
          (n * (n + 1) * fourths - 3 * (n - 1) * Square(squares)) /
              ((n - 1) * (n - 2) * (n - 3) * Square(variance))};
}

Real KSStatVec::Percentile(double percent, bool interpolate) {
  if (values_.empty() || !(percent >= 0 && percent <= 100)) return kUndefined;
  SortOnce();
  const double rank = Count() * percent / 100;
  const int below = static_cast<int>(rank);
  if (below == 0) return values_.front();
  if (below == Count()) return values_.back();
  if (rank != below) return values_[below];
  return interpolate ? (Real{values_[below - 1]} + values_[below]) / 2 : values_[below - 1];
}

Real KSStatVec::NormalityTest() {
  const Real spread = std::sqrt(CentralMoments().variance) * std::numbers::sqrt2_v<Real>;
  if (!(spread > 0)) return kUndefined;
  SortOnce();
  const double n = Count();
  double distance = 0;
  for (int i = 0; i < Count(); ++i) {
    const double expected = (std::erf(static_cast<double>((values_[i] - mean_) / spread)) + 1) / 2;
    distance = std::max({distance, std::fabs(i / n - expected), std::fabs((i + 1) / n - expected)});
  }
  // Stephens's correction for small samples.
  return KolmogorovTail(distance * (std::sqrt(n) + 0.12 + 0.11 / std::sqrt(n)));
}

void KSStatVec::SortOnce() {
  if (!std::exchange(isSorted_, true)) std::ranges::sort(values_);
}

}  // namespace kavolt::stat
