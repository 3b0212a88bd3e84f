// S-shaped curves. Where an exponential overflows, most take the plateau that it leads to.

#include "fit/functions/convention.h"

namespace kavolt::fitfuncs {
namespace {

// A scale below this would overflow the derivatives.
constexpr double kLeastScale = 1e-18;

template <class T>
bool IsUsableScale(const T& scale) {
  return kDerives<T> ? Abs(scale) >= kLeastScale : scale != 0;
}

// A step on a logarithmic dose axis.
template <class T>
T DoseStep(const T& height, const T& decades) {
  return OverOnePlus(height, PowerOrZero(10.0, decades));
}

}  // namespace

KAVOLT_CURVE(Hill, kEchoes, T vMax, T k, T n) {
  if (!(x >= 0 && (kDerives<T> ? k > 0 : k >= 0))) return kUndefined;
  return x == 0 ? 0 : OverOnePlus(vMax, PowerOrZero(k / x, n));
}

KAVOLT_CURVE(Richards, kSequential, T a, T b, T c, T d) {
  if (kDerives<T> && d <= 0) return kUndefined;
  return d == 0 ? a : a / Pow(1 + Exp(-(b + c * x) / d), d);
}

KAVOLT_CURVE(SLogistic1, kMarksValueOnly, T a, T xc, T k) {
  return Where(a > 0, OverOnePlus(a, ExpOrZero(-k * (x - xc))));
}

KAVOLT_CURVE(SLogistic2, kIgnoresDerivatives, T y0, T a, T wMax) {
  if (!(a > 0 && y0 < a && y0 != 0 && wMax > 0)) return kUndefined;
  return OverOnePlus(a, (a - y0) * ExpOrZero(-4 * wMax * x / a) / y0);
}

KAVOLT_CURVE(SLogistic3, kExclusive, T a, T b, T k) {
  return Where(a > 0 && b > 0 && k > 0, OverOnePlus(a, b * ExpOrZero(-k * x)));
}

KAVOLT_CURVE(Slogistic4, kExclusive, T a1, T a2, T xc, T k) {
  return a2 + OverOnePlus(a1 - a2, ExpOrZero(-(x - xc) * k));
}

KAVOLT_CURVE(SGompertz, kSequential, T a, T xc, T k) {
  return Where(a > 0 && k > 0, a * ExpOrZero(-ExpOrZero(-k * (x - xc))));
}

KAVOLT_CURVE(SRichards1, kSequential, T a, T xc, T d, T k) {
  const T decay = Exp(-k * (x - xc));
  const T base = Pow(a, 1 - d) + (d < 1 ? -decay : decay);
  return Where(d != 1 && a > 0 && k > 0 && base > 0, Pow(base, 1 / (1 - d)));
}

KAVOLT_CURVE(SRichards2, kSequential, T a, T xc, T d, T k) {
  const T base = 1 - (1 - d) * Exp(-k * (x - xc));
  return Where(d != 1 && a > 0 && d > 0 && k > 0 && base > 0, a * Pow(base, 1 / (1 - d)));
}

KAVOLT_CURVE(SWeibull1, kSequential, T a, T xc, T d, T k) {
  if (kDerives<T> && !(d >= 0 && k > 0)) return kUndefined;
  return k > 0 && x <= xc ? 0 : a * (1 - Exp(-Pow(k * (x - xc), d)));
}

KAVOLT_CURVE(SWeibull2, kSequential, T a, T b, T d, T k) {
  return Where(k > 0 && x > 0, a - (a - b) * ExpOrZero(-PowerOrZero(k * x, d)));
}

KAVOLT_CURVE(Logistic, kChecksCount, T a1, T a2, T x0, T p) {
  const bool isInDomain = kDerives<T> ? x0 > 0 && p != 0 && x >= 0 : x0 != 0 && x / x0 >= 0;
  return Where(isInDomain, a2 + OverOnePlus(a1 - a2, PowerOrZero(x / x0, p)));
}

KAVOLT_CURVE(Boltzman, kChecksCount | kMarksValueOnly, T a1, T a2, T x0, T dx) {
  constexpr double kPlateau = 665;
  const T z = (x - x0) / dx;
  return Where(IsUsableScale(dx), z > kPlateau ? a2 : a2 + (a1 - a2) / (1 + Exp(z)));
}

KAVOLT_FORMULA_WITHOUT_BLOCK(Curve, Boltzman1, kChecksCount, T a1, T a2, T logX0) {
  return a2 + DoseStep(a1 - a2, logX0 - x);
}

KAVOLT_CURVE(Boltzman2, kChecksCount | kMarksValueOnly, T a1, T a2, T logX0, T p) {
  return Where(IsUsableScale(p) && (kDerives<T> || a1 < a2),
               a1 + DoseStep(a2 - a1, (logX0 - x) * p));
}

KAVOLT_CURVE(Boltzman3, kChecksCount, T a1, T a2, T logX0) {
  return a2 + DoseStep(a1 - a2, x - logX0);
}

KAVOLT_CURVE(Boltzman4, kChecksCount, T a1, T a2, T logX1, T logX2, T fraction) {
  return a2 + (a1 - a2) * (DoseStep(fraction, x - logX1) + DoseStep(1 - fraction, x - logX2));
}

KAVOLT_TABLE_CURVE(Response2, kChecksCount, T a1, T a2, T a3, T logX1, T logX2, T h1, T h2) {
  return Where(kDerives<T> || (a1 <= a2 && a1 <= a3),
               a1 + DoseStep(a2 - a1, (x - logX1) * h1) + DoseStep(a3 - a1, (logX2 - x) * h2));
}

std::span<const BlockForm> SigmoidBlockForms() {
  static constexpr BlockForm kForms[] = {{Hill, HillBlock},
                                         {Richards, RichardsBlock},
                                         {SLogistic1, SLogistic1Block},
                                         {SLogistic2, SLogistic2Block},
                                         {SLogistic3, SLogistic3Block},
                                         {Slogistic4, Slogistic4Block},
                                         {SGompertz, SGompertzBlock},
                                         {SRichards1, SRichards1Block},
                                         {SRichards2, SRichards2Block},
                                         {SWeibull1, SWeibull1Block},
                                         {SWeibull2, SWeibull2Block},
                                         {Logistic, LogisticBlock},
                                         {Boltzman, BoltzmanBlock},
                                         {Boltzman2, Boltzman2Block},
                                         {Boltzman3, Boltzman3Block},
                                         {Boltzman4, Boltzman4Block},
                                         {Response2, Response2Block}};
  return kForms;
}

}  // namespace kavolt::fitfuncs
