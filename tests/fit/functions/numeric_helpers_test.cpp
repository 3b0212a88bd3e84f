#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "fit/functions/special_functions.h"
#include "fit/functions/steps.h"

namespace kavolt::fitfuncs {
namespace {

using testing::DoubleNear;

// The standard library's functions are exact to a few units in the last place, so they serve as
// references for approximations that are meant to keep only about seven digits.
testing::Matcher<double> Within(double expected, double relative) {
  return DoubleNear(expected, relative * std::abs(expected));
}

TEST(NumericHelpers, CutTheExponentialAtMinus300AndFailOnOverflowOnly) {
  // Within a unit in the last place of e^-300, not necessarily the C library's bits.
  const auto exact = static_cast<double>(std::exp(-300.0L));
  EXPECT_THAT(ExpOrZero(-300), DoubleNear(exact, std::nextafter(exact, 1.0) - exact));
  EXPECT_EQ(ExpOrZero(-300.0000001), 0);
  EXPECT_TRUE(std::isinf(ExpOrZero(710)));
  EXPECT_TRUE(std::isfinite(ExpOrZero(709)));
  EXPECT_TRUE(std::isnan(Exp(710.0)));
  // The C library reports underflow as a range error too; here it is just a small power.
  EXPECT_EQ(PowerOrZero(10, -400), 0);
  EXPECT_EQ(Pow(10.0, -400.0), 0);
  EXPECT_EQ(PowerOrZero(0, 2), 0);
  EXPECT_EQ(PowerOrZero(0, 0), 1);
  EXPECT_TRUE(std::isnan(PowerOrZero(-8, 1.0 / 3)));
  EXPECT_TRUE(std::isnan(Pow(0.0, -1.0)));
}

TEST(NumericHelpers, ComplementaryErrorFunctionKeepsItsPublishedAccuracy) {
  EXPECT_NEAR(FitFuncErfc(0), 1.00000003, 1e-9);
  for (double x = 0.125; x <= 9; x += 0.125) {
    EXPECT_THAT(FitFuncErfc(x), Within(std::erfc(x), 1.2e-7)) << x;
    EXPECT_THAT(FitFuncErfc(-x), Within(std::erfc(-x), 1.2e-7)) << x;
    EXPECT_EQ(FitFuncErfc(-x), 2 - FitFuncErfc(x)) << x;
  }
}

TEST(NumericHelpers, ScaledErrorFunctionStaysInRangeWhereItsFactorsDoNot) {
  for (double a = -4.875; a < 5; a += 0.25) {
    EXPECT_THAT(FitFuncErfcScaled(a, 3), Within(3 * std::exp(a * a) * std::erfc(a), 2.4e-7)) << a;
  }
  // e^1600 alone overflows; the asymptotic series gives the product.
  const double a = 40;
  const double series = (1 - 1 / (2 * a * a) + 3 / (4 * std::pow(a, 4))) / (a * std::sqrt(M_PI));
  EXPECT_THAT(FitFuncErfcScaled(a, 1), Within(series, 1.2e-7));
}

TEST(NumericHelpers, BesselFunctionIsOddAndTakesItsScaleInside) {
  for (double x : {0.1, 0.5, 1.0, 2.0, 3.7, 3.75, 3.8, 10.0, 50.0, 300.0}) {
    EXPECT_THAT(FitFuncBesselI1(x, 0), Within(std::cyl_bessel_i(1.0, x), 6e-7)) << x;
    EXPECT_EQ(FitFuncBesselI1(-x, 0), -FitFuncBesselI1(x, 0)) << x;
    EXPECT_THAT(FitFuncBesselI1(x, -x), Within(std::cyl_bessel_i(1.0, x) * std::exp(-x), 6e-7));
  }
  EXPECT_NEAR(FitFuncBesselI1(1, 0), 0.5651591, 1e-7);
  // I1(800) and e^-800 are both out of range, their product is not.
  const double x = 800;
  const double series = (1 - 3 / (8 * x) - 15 / (128 * x * x)) / std::sqrt(2 * M_PI * x);
  EXPECT_THAT(FitFuncBesselI1(x, -x), Within(series, 6e-7));
}

TEST(NumericHelpers, GammaFunctionFollowsLanczosSeries) {
  EXPECT_NEAR(FitFuncGamma(0.5), std::sqrt(std::numbers::pi), 1e-9);
  EXPECT_NEAR(FitFuncGamma(5), 24, 4e-9);
  EXPECT_NEAR(FitFuncGamma(1), 1, 4e-11);
  for (double m = 0.05; m < 30; m *= 1.3)
    EXPECT_THAT(FitFuncGamma(m), Within(std::tgamma(m), 2.5e-10));
  for (double m : {0.0, -1.0, -0.5}) EXPECT_TRUE(std::isnan(FitFuncGamma(m))) << m;
}

}  // namespace
}  // namespace kavolt::fitfuncs
