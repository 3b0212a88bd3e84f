#include "objects/stat/paired_doubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kavolt::stat {
namespace {

// The line's sums take whichever product the processor runs faster and must come out the same to
// the last bit, so the two exact products must give the same pair for every pair of factors in
// the range the sums allow, whatever their signs and however far apart their sizes.
TEST(PairedDoubles, SplitAndFusedProductsGiveTheSamePair) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-770, 960);
  for (int i = 0; i < 100'000; ++i) {
    const double a = std::ldexp(mantissa(random), exponent(random) / 2);
    const double b = std::ldexp(mantissa(random), exponent(random) / 2);
    const PairedDouble split = TwoProduct<Multiplier::Split>(a, b);
    const PairedDouble fused = TwoProduct<Multiplier::Fused>(a, b);
    ASSERT_EQ(split.hi, fused.hi) << a << " * " << b;
    ASSERT_EQ(split.lo, fused.lo) << a << " * " << b;
  }
}

}  // namespace
}  // namespace kavolt::stat
