// Curves whose parameters are points that they pass through, (xa, ya) and (xb, yb), in the place of
// their own coefficients.

#include "fit/functions/convention.h"

namespace kavolt::fitfuncs {

KAVOLT_CURVE(LogarithmEVP, kEchoes, T xa, T ya) {
  const T shift = ExpOrZero(ya);
  return Overflowed(shift) ? ya : Ln(x - xa - shift);
}

KAVOLT_CURVE(Reciprocal0EVP, kEchoes, T xa, T ya) {
  return Where(xa != 0 && ya != 0, 1 / (1 + x * (1 / ya - 1) / xa));
}

KAVOLT_CURVE(Reciprocal1EVP, kEchoes, T xa, T ya) { return ya / (1 + ya * (x - xa)); }

KAVOLT_CURVE(ExponentEVP, kEchoes, T xa, T ya) { return ya * Exp(x - xa); }

template <class T>
static T Exponent2EVPCurve(double x, const T& xa, const T& ya) {
  return Where(ya > 0 && xa != 0, Pow(ya, x / xa));
}

KAVOLT_FIT_FUNCTION(Exponent2EVP) {
  return ServeMarking<kEchoes, 2>(
      call, [](double x, const auto&... p) { return Exponent2EVPCurve(x, p...); },
      [](const double* p, double) { return p[2] > 0 && p[1] != 0; });
}

KAVOLT_CURVE(Exponent3EVP, kEchoes | kNeedsAllDerivatives, T xa, T ya) {
  return Where(ya < 1, xa == 0 ? WithoutDerivatives(T(0), xa, ya) : 1 - Pow(1 - ya, x / xa));
}

KAVOLT_CURVE(PowerEVP, kEchoes, T xa, T ya) {
  if (!(x > 0 && xa > 0 && ya > 0)) return kUndefined;
  return xa == 1 ? Where(ya == 1, WithoutDerivatives(T(1), xa, ya)) : Pow(ya, Ln(x) / Ln(xa));
}

template <class T>
static T ParetoEVPCurve(double x, const T& xa, const T& ya) {
  if (!(x > 0 && xa > 0 && ya < 1)) return kUndefined;
  return xa == 1 ? WithoutDerivatives(T(0), ya) : 1 - Pow(1 - ya, Ln(x) / Ln(xa));
}

KAVOLT_FIT_FUNCTION(ParetoEVP) {
  return ServeMarking<kEchoes, 2>(
      call, [](double x, const auto&... p) { return ParetoEVPCurve(x, p...); },
      [](const double* p, double x) { return x > 0 && p[1] > 0 && p[1] != 1 && p[2] < 1; });
}

KAVOLT_CURVE(Log2P1EVP, kEchoes | kMarksValueOnly, T xa, T ya, T b) {
  return b * Ln(x - xa + Exp(ya / b));
}

template <class T>
static T Log2P2EVPCurve(double x, const T& xa, const T& ya, const T& xb, const T& yb) {
  return Ln(((x - xa) * Exp(yb) + (xb - x) * Exp(ya)) / (xb - xa));
}

// An expected value beyond the range of e^y marks the value alone; the other failures mark all.
KAVOLT_FIT_FUNCTION(Log2P2EVP) {
  return ServeMarking<kEchoes, 4>(
      call, [](double x, const auto&... p) { return Log2P2EVPCurve(x, p...); },
      [](const double* p, double) {
        return Overflowed(ExpOrZero(p[2])) || Overflowed(ExpOrZero(p[4]));
      });
}

KAVOLT_CURVE(BoxLucas1EVP, kEchoes, T xa, T ya, T b) {
  const T rise = Where(b > 0 && xa != 0, ya * (1 - Pow(b, x)));
  const T atAnchor = PowerOrZero(b, xa);
  return Overflowed(atAnchor) ? 0 * rise : rise / (1 - atAnchor);
}

KAVOLT_CURVE(Exp2PEVP, kEchoes | kMarksValueOnly, T xa, T ya, T xb, T yb) {
  const T u = (x - xb) / (xa - xb);
  return Where(ya > 0 && yb > 0 && xa != xb, Pow(ya, u) * Pow(yb, 1 - u));
}

KAVOLT_CURVE(FreundlichEVP, kEchoes, T xa, T ya, T xb, T yb) {
  return Where(xa > 0 && xb > 0 && ya > 0 && yb > 0 && xa != xb,
               ya * Pow(yb / ya, Ln(x / xa) / Ln(xb / xa)));
}

KAVOLT_CURVE(HyperbolaEVP, kEchoes, T xa, T ya, T xb, T yb) {
  return x * ya * yb * (xb - xa) / (ya * xb * (x - xa) + xa * yb * (xb - x));
}

KAVOLT_CURVE(ReciprocalEVP, kEchoes, T xa, T ya, T xb, T yb) {
  return (xb - xa) * ya * yb / ((x - xa) * ya + (xb - x) * yb);
}

KAVOLT_CURVE(Ratkowsky2P1EVP, kEchoes, T xa, T ya, T a) {
  return Where(ya < 1 && 1 + a * xa != 1, 1 - Pow(1 - ya, Ln(1 + a * x) / Ln(1 + a * xa)));
}

KAVOLT_CURVE(Ratkowsky2P2EVP, kEchoes, T xa, T ya, T b) {
  return Where(x > 0 && xa > 0, ya * (1 - Pow(x, -b)) * (1 - Pow(xa, -b)));
}

KAVOLT_CURVE(Ratkowsky2P3EVP, kEchoes, T xa, T ya, T b) {
  const T ratio = (1 + x) / (1 + xa);
  return Where(xa != -1 && ratio > 0, ya * Pow(ratio, b));
}

KAVOLT_CURVE(Freundlich3PEVP1, kEchoes | kMarksValueOnly, T xa, T ya, T b, T c) {
  return Where(x > 0 && xa > 0, ya + b * (Pow(x, c) - Pow(xa, c)));
}

KAVOLT_CURVE(Freundlich3PEVP2, kEchoes | kMarksDerivatives, T a, T xa, T ya, T xb, T yb) {
  return Where(xa > 0 && xb > 0 && xa != xb && ya != a,
               a + (ya - a) * Pow((yb - a) / (ya - a), Ln(x / xa) / Ln(xb / xa)));
}

KAVOLT_CURVE(FreundlichEXTEVP, kEchoes, T xa, T ya, T b, T c) {
  return Where(x > 0 && xa > 0, ya * Pow(x, b * Pow(x, -c)) / Pow(xa, b * Pow(xa, -c)));
}

KAVOLT_CURVE(BlNeldEVP, kEchoes | kMarksDerivatives, T xa, T ya, T xb, T yb, T c) {
  const T blend = (x - xa) * Pow(ya, c) + (xb - x) * Pow(yb, c);
  return Where(xa > 0 && xb > xa && ya > 0 && yb > 0 && blend != 0,
               ya * yb * Pow((xb - xa) / blend, 1 / c));
}

KAVOLT_CURVE(HarrisEVP, kEchoes | kMarksDerivatives, T xa, T ya, T xb, T yb, T c) {
  const T u = Pow(x, c);
  const T ua = Pow(xa, c);
  const T ub = Pow(xb, c);
  return Where(xa != xb, ya * yb * (ub - ua) / ((ub - u) * yb + (u - ua) * ya));
}

std::span<const BlockForm> ExpectedValueBlockForms() {
  static constexpr BlockForm kForms[] = {{LogarithmEVP, LogarithmEVPBlock},
                                         {Reciprocal0EVP, Reciprocal0EVPBlock},
                                         {Reciprocal1EVP, Reciprocal1EVPBlock},
                                         {ExponentEVP, ExponentEVPBlock},
                                         {Exponent3EVP, Exponent3EVPBlock},
                                         {PowerEVP, PowerEVPBlock},
                                         {Log2P1EVP, Log2P1EVPBlock},
                                         {BoxLucas1EVP, BoxLucas1EVPBlock},
                                         {Exp2PEVP, Exp2PEVPBlock},
                                         {FreundlichEVP, FreundlichEVPBlock},
                                         {HyperbolaEVP, HyperbolaEVPBlock},
                                         {ReciprocalEVP, ReciprocalEVPBlock},
                                         {Ratkowsky2P1EVP, Ratkowsky2P1EVPBlock},
                                         {Ratkowsky2P2EVP, Ratkowsky2P2EVPBlock},
                                         {Ratkowsky2P3EVP, Ratkowsky2P3EVPBlock},
                                         {Freundlich3PEVP1, Freundlich3PEVP1Block},
                                         {Freundlich3PEVP2, Freundlich3PEVP2Block},
                                         {FreundlichEXTEVP, FreundlichEXTEVPBlock},
                                         {BlNeldEVP, BlNeldEVPBlock},
                                         {HarrisEVP, HarrisEVPBlock}};
  return kForms;
}

}  // namespace kavolt::fitfuncs
