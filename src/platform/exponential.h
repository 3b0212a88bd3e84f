// e^x within one unit in the last place, for every double, in steps that a compiler can turn into
// vector code: no branch, no call, and a table that is read by index.
//
// x = (32 m + j) ln2 / 32 + r with integers m and 0 <= j < 32 and |r| <= ln2 / 64, so that
//
//   e^x = 2^m 2^(j/32) e^r.
//
// 2^(j/32) is held as a double and the remainder beyond it, and e^r - 1 is its Taylor series to
// r^6, whose first omitted term is below 4e-18 of the result. Each step but the last adds an
// error of about a hundredth of a unit, and the sum of the table's two parts rounds once, so the
// result is off by little more than half a unit. 2^m is applied as two powers of two in turn: the
// first product is exact, and only the second rounds, into an infinity on overflow or into a
// subnormal number or 0 on underflow, as the exact value would.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/vector_clones.h"

namespace kavolt::platform {
namespace exponential {

inline constexpr int kStepBits = 5;
inline constexpr int kSteps = 1 << kStepBits;  // per power of two

// 2^(j/32): the nearest double, and the nearest double to what it leaves.
inline constexpr double kPowerHigh[kSteps] = {
    0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
    0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
    0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
    0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
    0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0,
    0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
    0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0,
};
inline constexpr double kPowerLow[kSteps] = {
    0x0.0p+0,
    0x1.d73e2a475b465p-55,
    0x1.8a62e4adc610bp-54,
    -0x1.6c51039449b3ap-54,
    -0x1.19041b9d78a76p-55,
    0x1.e016e00a2643cp-54,
    0x1.9b07eb6c70573p-54,
    0x1.612e8afad1255p-55,
    0x1.6f46ad23182e4p-55,
    -0x1.63aeabf42eae2p-54,
    0x1.ada0911f09ebcp-55,
    0x1.89b7a04ef80d0p-59,
    0x1.d4397afec42e2p-56,
    -0x1.07abe1db13cadp-55,
    0x1.6324c054647adp-54,
    -0x1.383c17e40b497p-54,
    -0x1.bdd3413b26456p-54,
    -0x1.16e4786887a99p-55,
    -0x1.41577ee04992fp-55,
    -0x1.d4c1dd41532d8p-54,
    0x1.6e9f156864b27p-54,
    -0x1.75fc781b57ebcp-57,
    0x1.c7c46b071f2bep-56,
    -0x1.d2f6edb8d41e1p-54,
    0x1.7a1cd345dcc81p-54,
    -0x1.5584f7e54ac3bp-56,
    0x1.11065895048ddp-55,
    0x1.503cbd1e949dbp-56,
    0x1.2ed02d75b3707p-55,
    -0x1.1a5cd4f184b5cp-54,
    -0x1.e9c23179c2893p-54,
    0x1.9d3e12dd8a18bp-54,
};

// ln2 / 32 in two parts. The first has 29 significant bits, so that its product with a step
// count of up to 17 bits is exact, and so is the difference from x that follows.
inline constexpr double kStepHigh = 0x1.62e42ff000000p-6;
inline constexpr double kStepLow = -0x1.718432a1b0e26p-40;
inline constexpr double kStepsPerUnit = 0x1.71547652b82fep+5;  // 32 / ln2

// Added to x / step, it leaves that rounded to an integer in the low bits of the sum's mantissa.
inline constexpr double kShifter = 0x1.8p52;
// Makes the step count positive for every x in the range below, so that the power of two and the
// index into the table come from shifts and masks of unsigned numbers, which every vector unit has.
inline constexpr std::uint64_t kStepBias = std::uint64_t{1} << 16;
inline constexpr std::uint64_t kOctaveBias = kStepBias >> kStepBits;
inline constexpr std::uint64_t kExponentBias = 1023;
inline constexpr int kMantissaBits = 52;

// Beyond these e^x is infinite or 0; between them the powers of two below stay normal numbers.
inline constexpr double kAbove = 710;
inline constexpr double kBelow = -746;
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The Taylor coefficients of e^r - 1 after the first two.
inline constexpr double kSixth = 1.0 / 6;
inline constexpr double kTwentyFourth = 1.0 / 24;
inline constexpr double kHundredTwentieth = 1.0 / 120;
inline constexpr double kSevenHundredTwentieth = 1.0 / 720;

// 2^(field - 1023), for a field of 1 to 2046.
[[gnu::always_inline]] inline double PowerOfTwo(std::uint64_t field) {
  return std::bit_cast<double>(field << kMantissaBits);
}

// The first of the steps below: x = n ln2 / 32 + r, giving r and leaving n + kStepBias in `steps`.
[[gnu::always_inline]] inline double Reduce(double x, std::uint64_t& steps) {
  const double shifted = x * kStepsPerUnit + kShifter;
  const double n = shifted - kShifter;
  steps =
      std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(kShifter) + kStepBias;
  return (x - n * kStepHigh) - n * kStepLow;
}

// The rest: e^x as y 2^m from r and the steps, giving y and leaving m plus the steps' bias over 32
// in `octaves`.
[[gnu::always_inline]] inline double Grow(double r, std::uint64_t steps, std::uint64_t& octaves) {
  const std::uint64_t j = steps & (kSteps - 1);
  const double growth =
      r + r * r *
              (0.5 + r * (kSixth + r * (kTwentyFourth +
                                        r * (kHundredTwentieth + r * kSevenHundredTwentieth))));
  const double high = kPowerHigh[j];
  octaves = steps >> kStepBits;
  return high + (kPowerLow[j] + high * growth);
}

// e^x as y 2^m, giving y and leaving m + kOctaveBias in `octaves`.
[[gnu::always_inline]] inline double Significand(double x, std::uint64_t& octaves) {
  std::uint64_t steps = 0;
  const double r = Reduce(x, steps);
  return Grow(r, steps, octaves);
}

// Added to the steps, it leaves their count over 32 as the exponent field of 2^m, m + 1023, in
// place of m + kOctaveBias, wherever 2^m is a normal number: one sum fewer at each point.
inline constexpr std::uint64_t kNormalStepBias = (kExponentBias - kOctaveBias) << kStepBits;

}  // namespace exponential

// e^x for x from kBelow to kAbove, and NaN for NaN; outside them the bits mean nothing. A caller
// whose x never leaves that range is spared the choices that Exponential makes below.
[[gnu::always_inline]] inline double ExponentialInRange(double x) {
  using namespace exponential;
  std::uint64_t octaves = 0;
  const double y = Significand(x, octaves);
  // 2^m as 2^a 2^(m - a) with a = floor(m / 2). Halving the biased count leaves each part with a
  // bias of 1024, where the exponent field has 1023.
  const std::uint64_t first = octaves >> 1;
  const std::uint64_t second = octaves - first;
  constexpr std::uint64_t kHalfBias = kOctaveBias / 2 - kExponentBias;
  return y * PowerOfTwo(first - kHalfBias) * PowerOfTwo(second - kHalfBias);
}

// NormalExponential(x) below in two steps: r = ReduceExponent(x, steps), then
// NormalExponentialOfReduced(r, steps). Each point's steps are a long chain, and a loop that takes
// the two in loops of their own keeps more points in flight at once.
[[gnu::always_inline]] inline double ReduceExponent(double x, std::uint64_t& steps) {
  using namespace exponential;
  const double r = Reduce(x, steps);
  steps += kNormalStepBias;
  return r;
}

[[gnu::always_inline]] inline double NormalExponentialOfReduced(double r, std::uint64_t steps) {
  using namespace exponential;
  std::uint64_t field = 0;
  const double y = Grow(r, steps, field);
  return y * PowerOfTwo(field);
}

// e^x for x from -708 to 709, where 2^m is a normal number and one product with it gives the
// bits of the two above; NaN for NaN, and elsewhere the bits mean nothing.
[[gnu::always_inline]] inline double NormalExponential(double x) {
  std::uint64_t steps = 0;
  const double r = ReduceExponent(x, steps);
  return NormalExponentialOfReduced(r, steps);
}

// e^x. Infinite above about 709.78, subnormal below about -708.40 and 0 below about -745.13; NaN
// for NaN, and nothing else reports an error.
[[gnu::always_inline]] inline double Exponential(double x) {
  using namespace exponential;
  const double e = ExponentialInRange(x);
  // Outside the range those steps make no sense, and the answer is known. The choice comes
  // last, by bits: were x replaced by a bound before the steps, or picked plainly after them, the
  // compiler would give those cases a path of their own, and a loop would no longer be vector
  // code. NaN gives NaN above.
  return Choose(std::isgreater(x, kAbove), kInfinity, Choose(std::isless(x, kBelow), 0, e));
}

// e[i] = Exponential(x[i]) for i < count, several at a time. The two may be the same array.
void Exponentials(const double* x, double* e, std::size_t count);

}  // namespace kavolt::platform
