// Polynomials and their quotients: hyperbolas, reciprocals, binding and adsorption curves.

#include "fit/functions/convention.h"

namespace kavolt::fitfuncs {

KAVOLT_FIT_FUNCTION(Poly) {
  return Serve<Curve, kIgnoresDerivatives | kChecksCount, 1>(call, [&](double x, double sum) {
    double power = 1;
    for (int i = 2; i <= call.count; ++i) sum += Scaled(call.p[i], power *= x);
    return sum;
  });
}

KAVOLT_CURVE(Polynomial0, kSequential, T a0) { return a0; }

KAVOLT_CURVE(Polynomial1, kSequential, T a0, T a1) { return Horner(x, a0, a1); }

KAVOLT_CURVE(Polynomial2, kSequential, T a0, T a1, T a2) { return Horner(x, a0, a1, a2); }

KAVOLT_CURVE(Polynomial3, kSequential, T a0, T a1, T a2, T a3) { return Horner(x, a0, a1, a2, a3); }

KAVOLT_CURVE(Polynomial4, kSequential, T a0, T a1, T a2, T a3, T a4) {
  return Horner(x, a0, a1, a2, a3, a4);
}

KAVOLT_CURVE(Polynomial5, kSequential, T a0, T a1, T a2, T a3, T a4, T a5) {
  return Horner(x, a0, a1, a2, a3, a4, a5);
}

KAVOLT_CURVE(PolynomialCentered5, kIgnoresDerivatives, T a0, T xc, T a1, T a2, T a3, T a4, T a5) {
  return Horner(x - xc, a0, a1, a2, a3, a4, a5);
}

KAVOLT_CURVE(LineMod, kEchoes, T a, T b) { return a * (x - b); }

KAVOLT_CURVE(Rational, kSequential | kChecksCount, T a, T b, T c, T d) {
  return (a + b * x) / (c + d * x);
}

KAVOLT_CURVE(Rational0, kEchoes, T a, T b, T c) { return (b + c * x) / (1 + a * x); }

KAVOLT_CURVE(Rational1, kEchoes, T a, T b, T c) { return (1 + c * x) / (a + b * x); }

KAVOLT_CURVE(Rational2, kEchoes, T a, T b, T c) { return (b + c * x) / (a + x); }

KAVOLT_CURVE(Rational3, kEchoes, T a, T b, T c) { return (b + x) / (a + c * x); }

KAVOLT_CURVE(Rational4, kEchoes, T a, T b, T c) { return b / (a + x) + c; }

KAVOLT_CURVE(Reciprocal, kEchoes | kMarksValueOnly, T a, T b) { return 1 / (a + b * x); }

KAVOLT_CURVE(ReciprocalMod, kEchoes | kMarksValueOnly, T a, T b) { return a / (1 + b * x); }

KAVOLT_CURVE(Reciprocal0, kEchoes, T a) { return 1 / (1 + a * x); }

KAVOLT_CURVE(Reciprocal1, kEchoes, T a) { return 1 / (a + x); }

KAVOLT_CURVE(RectHyperbola, kEchoes | kMarksValueOnly, T a, T b) {
  return a * (b * x) / (1 + b * x);
}

KAVOLT_CURVE(HyperbolaMod, kEchoes | kMarksValueOnly, T a, T b) { return x / (a * x + b); }

KAVOLT_CURVE(HyperbolaGen, kEchoes | kIgnoresDerivatives, T a, T b, T c, T d) {
  return Where(1 + c * x != 0 && d != 0, a - b / Pow(1 + c * x, 1 / d));
}

KAVOLT_CURVE(Hyperbl, kSequential | kChecksCount, T bMax, T kd) { return bMax * x / (kd + x); }

KAVOLT_CURVE(Dhyperbl, kSequential | kChecksCount | kMarksValueOnly, T bMax1, T kd1, T bMax2, T kd2,
             T slope) {
  return bMax1 * x / (kd1 + x) + bMax2 * x / (kd2 + x) + slope * x;
}

KAVOLT_TABLE_CURVE(Binding1, kChecksCount, T bMax, T kd) { return bMax * x / (kd + x); }

KAVOLT_TABLE_CURVE(Binding2, kChecksCount, T bMax1, T bMax2, T kd1, T kd2) {
  return bMax1 * x / (kd1 + x) + bMax2 * x / (kd2 + x);
}

KAVOLT_CURVE(BET, kEchoes, T a, T b) { return a * b * x / Horner(x, T(1), b - 2, 1 - b); }

KAVOLT_CURVE(BETMod, kEchoes, T a, T b) { return x / Horner(x, a, b, -(a + b)); }

KAVOLT_CURVE(Gunary, kEchoes, T a, T b, T c) { return x / (a + b * x + c * std::sqrt(x)); }

KAVOLT_CURVE(LangmuirEXT1, kEchoes, T a, T b, T c) {
  const T t = b * Pow(x, 1 - c);
  return Where(x > 0, a * t / (1 + t));
}

KAVOLT_CURVE(LangmuirEXT2, kEchoes, T a, T b, T c) {
  const T power = PowerOrZero(x, c - 1);
  if (Overflowed(power)) return Where(x > 0 && !kDerives<T>, T(0));
  return Where(x > 0, 1 / (a + b * power));
}

std::span<const BlockForm> RationalBlockForms() {
  static constexpr BlockForm kForms[] = {{Polynomial0, Polynomial0Block},
                                         {Polynomial1, Polynomial1Block},
                                         {Polynomial2, Polynomial2Block},
                                         {Polynomial3, Polynomial3Block},
                                         {Polynomial4, Polynomial4Block},
                                         {Polynomial5, Polynomial5Block},
                                         {PolynomialCentered5, PolynomialCentered5Block},
                                         {LineMod, LineModBlock},
                                         {Rational, RationalBlock},
                                         {Rational0, Rational0Block},
                                         {Rational1, Rational1Block},
                                         {Rational2, Rational2Block},
                                         {Rational3, Rational3Block},
                                         {Rational4, Rational4Block},
                                         {Reciprocal, ReciprocalBlock},
                                         {ReciprocalMod, ReciprocalModBlock},
                                         {Reciprocal0, Reciprocal0Block},
                                         {Reciprocal1, Reciprocal1Block},
                                         {RectHyperbola, RectHyperbolaBlock},
                                         {HyperbolaMod, HyperbolaModBlock},
                                         {HyperbolaGen, HyperbolaGenBlock},
                                         {Hyperbl, HyperblBlock},
                                         {Dhyperbl, DhyperblBlock},
                                         {Binding1, Binding1Block},
                                         {Binding2, Binding2Block},
                                         {BET, BETBlock},
                                         {BETMod, BETModBlock},
                                         {Gunary, GunaryBlock},
                                         {LangmuirEXT1, LangmuirEXT1Block},
                                         {LangmuirEXT2, LangmuirEXT2Block}};
  return kForms;
}

}  // namespace kavolt::fitfuncs
