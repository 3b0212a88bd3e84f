// Power laws and logarithms.

#include "fit/functions/convention.h"

namespace kavolt::fitfuncs {

KAVOLT_CURVE(Power, kEchoes | kNeedsAllDerivatives, T a) {
  return x > 0 ? Pow(x, a) : WithoutDerivatives(Pow(x, a), a);
}

KAVOLT_CURVE(Power0, kSequential | kChecksCount | kKeepsOffset, T y0, T xc, T a, T p) {
  return x == xc ? WithoutDerivatives(y0, xc, p) : y0 + a * Pow(Abs(x - xc), p);
}

KAVOLT_CURVE(Power1, kSequential, T xc, T a, T p) {
  if (kDerives<T> && p <= 0) return kUndefined;
  return x == xc ? WithoutDerivatives(T(0), xc, p) : a * Pow(Abs(x - xc), p);
}

KAVOLT_CURVE(Power2, kSequential, T xc, T a, T left, T right) {
  if (kDerives<T> && (left <= 0 || right <= 0)) return kUndefined;
  if (x == xc) return WithoutDerivatives(T(0), xc, left, right);
  return a * Pow(Abs(x - xc), x < xc ? left : right);
}

KAVOLT_CURVE(Pareto, kEchoes, T a) { return Where(x > 0, 1 - Pow(x, -a)); }

KAVOLT_CURVE(Freundlich, kEchoes, T a, T b) { return Where(x > 0, a * Pow(x, b)); }

KAVOLT_CURVE(FreundlichMod1, kEchoes, T a, T b) {
  return Where(x > 0 && b != 0, a * Pow(x, 1 / b));
}

KAVOLT_CURVE(Freundlich3P, kEchoes, T a, T b, T c) { return Where(x > 0, a + b * Pow(x, c)); }

KAVOLT_CURVE(FreundlichEXT, kEchoes, T a, T b, T c) {
  return Where(x > 0, a * Pow(x, b * Pow(x, -c)));
}

KAVOLT_CURVE(Ratkowsky2P1, kEchoes, T a, T b) {
  return Where(1 + a * x > 0, 1 - Pow(1 + a * x, -b));
}

KAVOLT_CURVE(Ratkowsky2P2, kEchoes, T a, T b) { return Where(x > 0, a * (1 - Pow(x, -b))); }

KAVOLT_CURVE(Ratkowsky2P3, kEchoes, T a, T b) { return Where(1 + x > 0, a * Pow(1 + x, b)); }

KAVOLT_CURVE(Logarithm, kExclusive, T a) { return Ln(x - a); }

KAVOLT_CURVE(Log2P1, kEchoes, T a, T b) { return b * Ln(x - a); }

KAVOLT_CURVE(Log2P2, kEchoes, T a, T b) { return Ln(a + b * x); }

KAVOLT_CURVE(Ratkowsky4332, kEchoes, T a, T b, T c) { return a - b * Ln(x + c); }

KAVOLT_CURVE(Bradley, kEchoes, T a, T b) { return a * Ln(-b * Ln(x)); }

std::span<const BlockForm> PowerAndLogBlockForms() {
  static constexpr BlockForm kForms[] = {{Power, PowerBlock},
                                         {Power0, Power0Block},
                                         {Power1, Power1Block},
                                         {Power2, Power2Block},
                                         {Pareto, ParetoBlock},
                                         {Freundlich, FreundlichBlock},
                                         {FreundlichMod1, FreundlichMod1Block},
                                         {Freundlich3P, Freundlich3PBlock},
                                         {FreundlichEXT, FreundlichEXTBlock},
                                         {Ratkowsky2P1, Ratkowsky2P1Block},
                                         {Ratkowsky2P2, Ratkowsky2P2Block},
                                         {Ratkowsky2P3, Ratkowsky2P3Block},
                                         {Logarithm, LogarithmBlock},
                                         {Log2P1, Log2P1Block},
                                         {Log2P2, Log2P2Block},
                                         {Ratkowsky4332, Ratkowsky4332Block},
                                         {Bradley, BradleyBlock}};
  return kForms;
}

}  // namespace kavolt::fitfuncs
