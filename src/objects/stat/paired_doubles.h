// Sums carried in pairs of doubles: a value is the unevaluated sum hi + lo, which holds about 106
// bits, more than long double's 64, and unlike long double it is plain double arithmetic that the
// vector units can run. The steps rely on every operation being rounded on its own, which the
// build keeps by never contracting a product and a sum into one instruction.
#pragma once

namespace kavolt::stat {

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
// Each factor is split into halves of 26 bits, whose products are exact in a double.
inline PairedDouble TwoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double aScaled = kSplitter * a, bScaled = kSplitter * b;
  const double aHigh = aScaled - (aScaled - a), bHigh = bScaled - (bScaled - b);
  const double aLow = a - aHigh, bLow = b - bHigh;
  const double product = a * b;
  return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

// a - b for a plain a, to about 106 bits. Where a lies near b the high parts cancel and b's low
// part may be far above the last digit of what is left, so the pair is made whole again.
inline PairedDouble Difference(double a, PairedDouble b) {
  const PairedDouble difference = TwoSum(a, -b.hi);
  return TwoSum(difference.hi, difference.lo - b.lo);
}

// a × b, leaving out the product of the two low parts, which lies below the pair's precision.
inline PairedDouble Product(PairedDouble a, PairedDouble b) {
  PairedDouble product = TwoProduct(a.hi, b.hi);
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
