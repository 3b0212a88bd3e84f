#include "coreutil/distributions.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>

#include <cmath>

#include "abi/missing.h"

namespace kavolt::coreutil {
namespace {

// The missing value is negative, so it lies outside every domain here.
template <class Function>
double OrMissing(Function compute) {
  try {
    const double value = compute();
    return std::isfinite(value) ? value : kMissingValue;
  } catch (const std::exception&) {
    return kMissingValue;
  }
}

}  // namespace

double StudentQuantile(double probability, double degrees) {
  return OrMissing([=] { return quantile(boost::math::students_t(degrees), probability); });
}

double FisherQuantile(double probability, double numeratorDegrees, double denominatorDegrees) {
  return OrMissing([=] {
    return quantile(boost::math::fisher_f(numeratorDegrees, denominatorDegrees), probability);
  });
}

double IncompleteBeta(double x, double a, double b) {
  if (!std::isfinite(x + a + b)) return kMissingValue;
  return OrMissing([=] { return boost::math::ibeta(a, b, x); });
}

}  // namespace kavolt::coreutil
