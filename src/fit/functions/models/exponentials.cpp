// Exponential decay and growth, pulses and waves.

#include <initializer_list>
#include <numbers>

#include "fit/functions/convention.h"

namespace kavolt::fitfuncs {
namespace {

// A decay that starts at x0.
template <class T>
T DecayFrom(double x, const T& x0, const T& a, const T& t) {
  return Scaled(a, Where(t > 0, x < x0 ? T(0) : Exp(-(x - x0) / t)));
}

template <class T>
T GrowthFrom(double x, const T& x0, const T& a, const T& t) {
  return Scaled(a, Where(kDerives<T> ? t != 0 : t > 0, Exp((x - x0) / t)));
}

template <class T>
T Growth(double x, const T& t) {
  return Where(t != 0, Exp(x / t));
}

template <class T>
T Rise(double x, const T& t) {
  return 1 - Growth(-x, t);
}

template <class T>
struct Term {
  T amplitude;
  T shape;
};

// Unlike with Scaled, an undefined shape is overlooked only if all the amplitudes are 0.
template <class T>
T SumOf(const T& y0, std::initializer_list<Term<T>> terms) {
  T sum = y0;
  bool isFlat = !kDerives<T>;
  for (const auto& [amplitude, shape] : terms) {
    sum = sum + amplitude * shape;
    isFlat = isFlat && amplitude == 0;
  }
  return isFlat ? y0 : sum;
}

template <class T>
T PulseShape(const T& elapsed, const T& t1, const T& p, const T& t2) {
  return Pow(1 - Exp(-elapsed / t1), p) * Exp(-elapsed / t2);
}

double Wave(double x, double xc, double w) { return std::sin(std::numbers::pi * (x - xc) / w); }

constexpr Traits kDecay = kSequential | kChecksCount;
constexpr Traits kSum = kSequential | kMarksValueOnly;

}  // namespace

KAVOLT_CURVE(ExpDecay1, kDecay, T y0, T x0, T a1, T t1) { return y0 + DecayFrom(x, x0, a1, t1); }

KAVOLT_CURVE(ExpDecay2, kDecay, T y0, T x0, T a1, T t1, T a2, T t2) {
  return y0 + DecayFrom(x, x0, a1, t1) + DecayFrom(x, x0, a2, t2);
}

KAVOLT_CURVE(ExpDecay3, kDecay, T y0, T x0, T a1, T t1, T a2, T t2, T a3, T t3) {
  return ExpDecay2Formula(x, y0, x0, a1, t1, a2, t2) + DecayFrom(x, x0, a3, t3);
}

KAVOLT_CURVE(Kinetic, kIgnoresDerivatives | kTrailingTerms, T y0, T x0, T a1, T t1, T a2, T t2,
             T a3, T t3) {
  return ExpDecay3Formula(x, y0, x0, a1, t1, a2, t2, a3, t3);
}

KAVOLT_CURVE(ExpGrow1, kSum | kChecksCount, T y0, T x0, T a1, T t1) {
  return y0 + GrowthFrom(x, x0, a1, t1);
}

KAVOLT_CURVE(ExpGrow2, kSum | kTrailingTerms, T y0, T x0, T a1, T t1, T a2, T t2) {
  return y0 + GrowthFrom(x, x0, a1, t1) + GrowthFrom(x, x0, a2, t2);
}

KAVOLT_CURVE(ExpGro1, kSum, T y0, T a1, T t1) { return SumOf(y0, {{a1, Growth(x, t1)}}); }

KAVOLT_CURVE(ExpGro2, kSum, T y0, T a1, T t1, T a2, T t2) {
  return SumOf(y0, {{a1, Growth(x, t1)}, {a2, Growth(x, t2)}});
}

KAVOLT_CURVE(ExpGro3, kSum, T y0, T a1, T t1, T a2, T t2, T a3, T t3) {
  return SumOf(y0, {{a1, Growth(x, t1)}, {a2, Growth(x, t2)}, {a3, Growth(x, t3)}});
}

KAVOLT_CURVE(ExpDec1, kSum, T y0, T a1, T t1) { return ExpGro1Formula(-x, y0, a1, t1); }

KAVOLT_CURVE(ExpDec2, kSum, T y0, T a1, T t1, T a2, T t2) {
  return ExpGro2Formula(-x, y0, a1, t1, a2, t2);
}

KAVOLT_CURVE(ExpDec3, kSum, T y0, T a1, T t1, T a2, T t2, T a3, T t3) {
  return ExpGro3Formula(-x, y0, a1, t1, a2, t2, a3, t3);
}

KAVOLT_CURVE(ExpAssoc, kSum | kTrailingTerms, T y0, T a1, T t1, T a2, T t2) {
  return y0 + Scaled(a1, Rise(x, t1)) + Scaled(a2, Rise(x, t2));
}

KAVOLT_CURVE(ExpAssoc2, kSum, T y0, T a1, T t1, T a2, T t2) {
  return SumOf(y0, {{a1, Rise(x, t1)}, {a2, Rise(x, t2)}});
}

KAVOLT_CURVE(Exponential, kIgnoresDerivatives, T y0, T a, T rate) { return y0 + a * Exp(rate * x); }

// At x0 both pulses have the value and the derivatives of the time before.
KAVOLT_CURVE(Pulse, kDecay, T y0, T x0, T a, T t1, T p, T t2) {
  if (!(a > 0 && t1 > 0 && t2 > 0 && (!kDerives<T> || p > 0))) return kUndefined;
  return x < x0 || (x == x0 && p > 0) ? y0 : y0 + a * PulseShape(x - x0, t1, p, t2);
}

KAVOLT_CURVE(Pulse1, kSequential, T x0, T a, T t1, T p, T t2) {
  const bool isInDomain = kDerives<T> ? t1 > 0 && t2 > 0 && p > 0 : t1 != 0 && t2 != 0;
  return Scaled(a, Where(isInDomain, x <= x0 ? T(0) : PulseShape(x - x0, t1, p, t2)));
}

KAVOLT_CURVE(Sine, kMarksDerivatives, T xc, T w, T a) { return a * Wave(x, xc, w); }

KAVOLT_CURVE(SineSqr, kMarksDerivatives, T xc, T w, T a) { return a * Square(Wave(x, xc, w)); }

KAVOLT_CURVE(SineDamp, kMarksDerivatives, T xc, T w, T t0, T a) {
  return a * Growth(-x, t0) * Wave(x, xc, w);
}

KAVOLT_CURVE(Exponent, kEchoes, T a) { return Exp(x - a); }

KAVOLT_CURVE(Exponent1, kEchoes | kMarksValueOnly, T a) {
  return a == 0 ? WithoutDerivatives(T(0), a) : a * Exp(-a * x);
}

KAVOLT_CURVE(Exponent1Mod, kEchoes | kMarksValueOnly, T b) { return -Ln(b) * Pow(b, x); }

KAVOLT_CURVE(Exponent2, kEchoes, T a) { return Exp(-a * x); }

KAVOLT_CURVE(Exponent2Mod1, kEchoes | kMarksValueOnly, T b) { return Where(b > 0, Pow(b, x)); }

KAVOLT_CURVE(Exponent3, kEchoes | kMarksValueOnly, T a) { return 1 - Exp(-a * x); }

KAVOLT_CURVE(Exponent3Mod1, kEchoes, T b) { return Where(b > 0, 1 - Pow(b, x)); }

KAVOLT_CURVE(BoxLucas1Mod, kEchoes, T a, T b) { return Where(b > 0, a * (1 - Pow(b, x))); }

KAVOLT_CURVE(Exp2P, kEchoes | kMarksValueOnly, T a, T b) { return Where(b > 0, a * Pow(b, x)); }

KAVOLT_CURVE(Exp2PMod1, kEchoes, T a, T b) { return a * Exp(b * x); }

KAVOLT_CURVE(Exp2PMod2, kEchoes | kMarksValueOnly, T a, T b) { return Exp(a + b * x); }

KAVOLT_CURVE(ExpGrowth, kEchoes, T x0, T k) { return Exp(k * (x - x0)); }

KAVOLT_CURVE(Ratkowsky4333, kEchoes, T a, T b, T c) {
  return Where(x + c != 0, a * Exp(b / (x + c)));
}

KAVOLT_CURVE(Ratkowsky4334, kEchoes, T a, T b, T c) {
  return Where(x + c != 0, Exp(a + b / (x + c)));
}

KAVOLT_CURVE(Ratkowsky4339, kEchoes, T a, T b, T c) {
  constexpr double kLargest = 1.2345e300;
  const T y = Exp(Horner(x, a, b, c));
  return Where(y < kLargest, y);
}

std::span<const BlockForm> ExponentialBlockForms() {
  static constexpr BlockForm kForms[] = {{ExpDecay1, ExpDecay1Block},
                                         {ExpDecay2, ExpDecay2Block},
                                         {ExpDecay3, ExpDecay3Block},
                                         {Kinetic, KineticBlock},
                                         {ExpGrow1, ExpGrow1Block},
                                         {ExpGrow2, ExpGrow2Block},
                                         {ExpGro1, ExpGro1Block},
                                         {ExpGro2, ExpGro2Block},
                                         {ExpGro3, ExpGro3Block},
                                         {ExpDec1, ExpDec1Block},
                                         {ExpDec2, ExpDec2Block},
                                         {ExpDec3, ExpDec3Block},
                                         {ExpAssoc, ExpAssocBlock},
                                         {ExpAssoc2, ExpAssoc2Block},
                                         {Exponential, ExponentialBlock},
                                         {Pulse, PulseBlock},
                                         {Pulse1, Pulse1Block},
                                         {Sine, SineBlock},
                                         {SineSqr, SineSqrBlock},
                                         {SineDamp, SineDampBlock},
                                         {Exponent, ExponentBlock},
                                         {Exponent1, Exponent1Block},
                                         {Exponent1Mod, Exponent1ModBlock},
                                         {Exponent2, Exponent2Block},
                                         {Exponent2Mod1, Exponent2Mod1Block},
                                         {Exponent3, Exponent3Block},
                                         {Exponent3Mod1, Exponent3Mod1Block},
                                         {BoxLucas1Mod, BoxLucas1ModBlock},
                                         {Exp2P, Exp2PBlock},
                                         {Exp2PMod1, Exp2PMod1Block},
                                         {Exp2PMod2, Exp2PMod2Block},
                                         {ExpGrowth, ExpGrowthBlock},
                                         {Ratkowsky4333, Ratkowsky4333Block},
                                         {Ratkowsky4334, Ratkowsky4334Block},
                                         {Ratkowsky4339, Ratkowsky4339Block}};
  return kForms;
}

}  // namespace kavolt::fitfuncs
