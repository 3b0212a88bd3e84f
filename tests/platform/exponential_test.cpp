#include "platform/exponential.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace kavolt::platform {
namespace {

using Limits = std::numeric_limits<double>;

// The extended type carries 11 more bits than a double, so its exponential, which the C library
// gives to about one of its own units, is exact to a thousandth of a double's.
static_assert(std::numeric_limits<long double>::digits >= 64);

// The spacing of doubles at the magnitude of `exact`, subnormal numbers included.
long double UnitAt(long double exact) {
  const long double smallest = Limits::denorm_min();
  if (exact < Limits::min()) return smallest;
  int exponent = 0;
  std::frexp(exact, &exponent);
  return std::ldexp(1.0L, exponent - Limits::digits);
}

// How many doubles lie between two positive doubles or infinities, which are ordered as their bits.
std::uint64_t UnitsApart(double a, double b) {
  const auto bitsA = std::bit_cast<std::uint64_t>(a), bitsB = std::bit_cast<std::uint64_t>(b);
  return bitsA > bitsB ? bitsA - bitsB : bitsB - bitsA;
}

// Random arguments over the whole range in which e^x is a finite number other than 0, and more of
// them where the result leaves the normal numbers, where it overflows, at ±0, and at the edges of
// the table's steps.
std::vector<double> Arguments() {
  std::mt19937_64 random(7);
  std::vector<double> x;
  const auto uniform = [&](double from, double to, int count) {
    std::uniform_real_distribution<double> draw(from, to);
    for (int i = 0; i < count; ++i) x.push_back(draw(random));
  };
  uniform(-746, 710, 4'000'000);
  uniform(-1, 1, 1'000'000);
  uniform(-708.5, -708.3, 500'000);  // the smallest normal results
  uniform(-745.2, -745.0, 500'000);  // the smallest subnormal result, and 0
  uniform(709.7, 709.8, 500'000);    // the largest double, and infinity
  std::uniform_real_distribution<double> power(-1074, -10);
  for (int i = 0; i < 500'000; ++i) {
    const double tiny = std::exp2(power(random));
    x.push_back(i % 2 == 0 ? tiny : -tiny);
  }
  // Halfway between table steps the reduced argument is largest.
  for (int k = -34'000; k <= 32'000; ++k) {
    const double middle = (k + 0.5) * std::log(2.0) / exponential::kSteps;
    for (double near : {std::nextafter(middle, -Limits::infinity()), middle,
                        std::nextafter(middle, Limits::infinity())})
      x.push_back(near);
  }
  return x;
}

TEST(Exponential, IsWithinOneUnitInTheLastPlaceEverywhere) {
  const std::vector<double> x = Arguments();
  std::vector<double> e(x.size());
  Exponentials(x.data(), e.data(), x.size());

  // Of normal results and of subnormal ones, where the last rounding is coarser than the steps'.
  long double worst[2] = {};
  double worstAt[2] = {};
  for (std::size_t i = 0; i < x.size(); ++i) {
    const long double exact = std::exp(static_cast<long double>(x[i]));
    const auto rounded = static_cast<double>(exact);
    ASSERT_LE(UnitsApart(e[i], rounded), 1U) << "at " << x[i];
    if (std::isinf(rounded)) continue;
    const long double error = std::abs(e[i] - exact) / UnitAt(exact);
    const int kind = exact < Limits::min() ? 1 : 0;
    if (error > worst[kind]) {
      worst[kind] = error;
      worstAt[kind] = x[i];
    }
  }
  for (int kind : {0, 1}) EXPECT_LE(worst[kind], 1) << "at " << worstAt[kind];
  std::printf(
      "%zu points: at most %.4Lf units in the last place for normal results (at %.17g), "
      "%.4Lf for subnormal ones (at %.17g)\n",
      x.size(), worst[0], worstAt[0], worst[1], worstAt[1]);
}

TEST(Exponential, AnswersTheEdgesExactly) {
  const struct {
    double x;
    double expected;
  } cases[] = {
      {0.0, 1},
      {-0.0, 1},
      {Limits::denorm_min(), 1},
      {-Limits::denorm_min(), 1},
      {Limits::infinity(), Limits::infinity()},
      {-Limits::infinity(), 0},
      {710, Limits::infinity()},
      {709.79, Limits::infinity()},
      {Limits::max(), Limits::infinity()},
      {-746, 0},
      {-745.2, 0},
      {-Limits::max(), 0},
      {-745, Limits::denorm_min()},  // 0.58 of it
      {1, 2.718281828459045},
  };
  for (const auto& [x, expected] : cases) {
    EXPECT_EQ(Exponential(x), expected) << x;
    EXPECT_FALSE(std::signbit(Exponential(x))) << x;
  }
  EXPECT_TRUE(std::isnan(Exponential(Limits::quiet_NaN())));
  EXPECT_TRUE(std::isnan(Exponential(-Limits::quiet_NaN())));
}

// The block form is vector code and the single form is built wherever it is used; they must agree
// to the bit, since the fitting functions evaluate a point either way.
TEST(Exponential, GivesTheSameBitsOneAtATimeAsForMany) {
  const std::vector<double> x = Arguments();
  std::vector<double> e(x);
  Exponentials(e.data(), e.data(), e.size());  // in place
  for (std::size_t i = 0; i < x.size(); i += 7) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(Exponential(x[i])), std::bit_cast<std::uint64_t>(e[i]))
        << "at " << x[i];
  }
}

// The forms that leave out the choices at the ends, or the product that keeps a subnormal result
// exact, give the same bits wherever they are defined.
TEST(Exponential, GivesTheSameBitsWithoutItsChoicesInTheirRange) {
  std::vector<double> x = Arguments();
  x.insert(x.end(), {-708, 709, -0.0, Limits::denorm_min()});
  int checked = 0;
  for (const double at : x) {
    const std::uint64_t expected = std::bit_cast<std::uint64_t>(Exponential(at));
    if (at >= exponential::kBelow && at <= exponential::kAbove) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(ExponentialInRange(at)), expected) << "at " << at;
    }
    if (at >= -708 && at <= 709) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(NormalExponential(at)), expected) << "at " << at;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  EXPECT_TRUE(std::isnan(NormalExponential(Limits::quiet_NaN())));
  EXPECT_TRUE(std::isnan(ExponentialInRange(Limits::quiet_NaN())));
}

}  // namespace
}  // namespace kavolt::platform
