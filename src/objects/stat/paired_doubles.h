// Sums carried in pairs of doubles: a value is the unevaluated sum hi + lo, which holds about 106
// bits, more than long double's 64, and unlike long double it is plain double arithmetic that the
// vector units can run. The steps rely on every operation being rounded on its own, which the
// build keeps by never contracting a product and a sum into one instruction.
#pragma once

#include <cmath>

namespace kavolt::stat {

// How a product is made exact: by splitting its factors, which any processor can run, or by one
// fused multiply-add, which gives the same pair in far fewer steps where the processor has it.
enum class Multiplier { Split, Fused };

struct PairedDouble {
  double hi = 0, lo = 0;

  long double Value() const { return static_cast<long double>(hi) + lo; }
};

// a + b exactly, whichever is the larger.
inline PairedDouble TwoSum(double a, double b) {
  const double sum = a + b, bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a × b exactly, as long as neither the product nor its error leaves the range of normal doubles.
// Split, each factor is cut into halves of 26 bits, whose products are exact in a double; fused,
// the error is the product less its rounding, rounded once, which is exact too.
template <Multiplier kHow = Multiplier::Split>
PairedDouble TwoProduct(double a, double b) {
  if constexpr (kHow == Multiplier::Fused) {
    const double product = a * b;
    return {product, std::fma(a, b, -product)};
  } else {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double aScaled = kSplitter * a, bScaled = kSplitter * b;
    const double aHigh = aScaled - (aScaled - a), bHigh = bScaled - (bScaled - b);
    const double aLow = a - aHigh, bLow = b - bHigh;
    const double product = a * b;
    return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
  }
}

// a - b for a plain a, to about 106 bits. Where a lies near b the high parts cancel and b's low
// part may be far above the last digit of what is left, so the pair is made whole again.
inline PairedDouble Difference(double a, PairedDouble b) {
  const PairedDouble difference = TwoSum(a, -b.hi);
  return TwoSum(difference.hi, difference.lo - b.lo);
}

// a × b, leaving out the product of the two low parts, which lies below the pair's precision.
template <Multiplier kHow>
PairedDouble Product(PairedDouble a, PairedDouble b) {
  PairedDouble product = TwoProduct<kHow>(a.hi, b.hi);
  product.lo += a.hi * b.lo + a.lo * b.hi;
  return product;
}

inline PairedDouble FromLong(long double value) {
  const double hi = static_cast<double>(value);
  return {hi, static_cast<double>(value - hi)};
}

// A sum kept in several lanes, each with its own error term, so that a loop over the points adds
// to independent lanes, which the compiler can give to one vector register.
template <int kLanes>
struct LaneSums {
  double hi[kLanes] = {}, lo[kLanes] = {};

  void Add(int lane, PairedDouble term) {
    const PairedDouble sum = TwoSum(hi[lane], term.hi);
    hi[lane] = sum.hi;
    lo[lane] += sum.lo + term.lo;
  }

  // Lane by lane, as if the other's terms had followed these in each lane.
  void Add(const LaneSums& other) {
    for (int lane = 0; lane < kLanes; ++lane) Add(lane, {other.hi[lane], other.lo[lane]});
  }

  PairedDouble Total() const {
    PairedDouble total;
    for (int lane = 0; lane < kLanes; ++lane) {
      const PairedDouble sum = TwoSum(total.hi, hi[lane]);
      total = {sum.hi, total.lo + sum.lo + lo[lane]};
    }
    return TwoSum(total.hi, total.lo);
  }
};

}  // namespace kavolt::stat
