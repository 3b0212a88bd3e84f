// Models of growth, yield and rate.

#include "fit/functions/convention.h"

namespace kavolt::fitfuncs {

template <class T>
static T ShahCurve(double x, const T& a, const T& b, const T& c, const T& r) {
  return Where(r > 0 && r < 1, a + b * x + Scaled(c, Pow(r, x)));
}

// Where only r^x is out of range, the slopes of the straight line are still known and kept.
KAVOLT_FIT_FUNCTION(Shah) {
  const auto curve = [](double x, const auto&... p) { return ShahCurve(x, p...); };
  if ((call.flags & (abi::kFitQuery | abi::kFitDerivatives)) != abi::kFitDerivatives) {
    return Serve<Curve, kSequential, 4>(call, curve);
  }
  Call step = call;
  step.flags = abi::kFitValue;
  if ((call.flags & abi::kFitValue) != 0 &&
      Serve<Curve, kSequential, 4>(step, curve) != abi::kFitServed) {
    return abi::kFitFailed;
  }
  step.flags = abi::kFitDerivatives;
  const std::int32_t result = Serve<Curve, kSequential, 4>(step, curve);
  if (result == abi::kFitFailed && call.p[4] > 0 && call.p[4] < 1) {
    call.dydp[1] = 1;
    call.dydp[2] = call.x[1];
  }
  return result;
}

KAVOLT_CURVE(YldFert, kSequential, T a, T b, T r) {
  return Where(r > 0 && r <= 1, a + b * Pow(r, x));
}

KAVOLT_CURVE(YldFert1, kSequential | kKeepsOffset, T a, T b, T k) {
  return Where(!kDerives<T> || k > 0, a + b * Exp(-k * x));
}

KAVOLT_CURVE(Allometric1, kSequential, T a, T b) { return Where(x > 0, Scaled(a, Pow(x, b))); }

KAVOLT_CURVE(Allometric2, kSequential, T a, T b, T c) {
  return Where(x > 0, a + Scaled(b, Pow(x, c)));
}

KAVOLT_FIT_FUNCTION(Cole) {
  return Serve<Curve, kIgnoresDerivatives, 3>(call, [&](double x, double a, double b, double c) {
    return Scaled(b + c * call.x[2], Pow(x, a));
  });
}

KAVOLT_FIT_FUNCTION(BatesWatts) {
  return Serve<Curve, kIgnoresDerivatives, 3>(call, [&](double x, double a, double b, double c) {
    return a * c * x / (1 + a * x + b * call.x[2]);
  });
}

KAVOLT_CURVE(Holliday, kSequential, T a, T b, T c) { return 1 / Horner(x, a, b, c); }

KAVOLT_CURVE(Holliday1, kEchoes, T a, T b, T c) { return a / Horner(x, T(1), b, c); }

KAVOLT_CURVE(MicMent, kSequential, T vMax, T km) { return vMax * x / (km + x); }

KAVOLT_CURVE(BoxLucas1, kSequential | kHidesDerivatives, T a, T b) { return a * (1 - Exp(-b * x)); }

KAVOLT_CURVE(BoxLucas2, kIgnoresDerivatives, T a, T b) {
  return Scaled(a, Exp(-b * x) - Exp(-a * x)) / (a - b);
}

KAVOLT_CURVE(Freundlich3PMod, kSequential | kKeepsOffset, T a, T b, T c) {
  return Where(c != 0, a + b * Pow(x, 1 / c));
}

KAVOLT_CURVE(Stirling, kIgnoresDerivatives, T a, T b, T k) { return a + b * (Exp(k * x) - 1) / k; }

KAVOLT_CURVE(Reich, kIgnoresDerivatives, T a1, T k1, T a2, T k2) {
  return a1 * Exp(-k1 * x) + a2 * Exp(-k2 * x);
}

// The power only narrows the domain; it does not enter the value.
KAVOLT_CURVE(MWChang, kIgnoresDerivatives, T a, T b, T c, T d, T n) {
  if (1 + b * x == 0 || 1 + c * x == 0) return kUndefined;
  const T power = PowerOrZero(d * (1 + b * x) / (1 + c * x), n);
  return Scaled(a, Where(!std::isnan(power), c * x / (1 + c * x)));
}

KAVOLT_CURVE(Nelder, kSequential, T a, T b0, T b1, T b2) {
  const T t = x + a;
  return t / (t * (b2 * t + b1) + b0);
}

KAVOLT_CURVE(ExpLinear, kSequential | kMarksValueOnly, T a, T tau, T b, T c) {
  return tau == 0 ? b + c * x : a * Exp(-x / tau) + b + c * x;
}

KAVOLT_CURVE(MnMolecular, kSequential, T a, T xc, T k) { return Scaled(a, 1 - Exp(-k * (x - xc))); }

KAVOLT_CURVE(MnMolecular1, kSequential | kKeepsOffset, T a1, T a2, T k) {
  return a1 - a2 * Exp(-k * x);
}

KAVOLT_CURVE(BlNeldSmp, kEchoes, T a, T b, T c) {
  return Where(a + b * x > 0 && c != 0, Pow(a + b * x, -1 / c));
}

KAVOLT_CURVE(BlNeld, kEchoes, T a, T b, T c, T f) {
  return Where(c != 0, Pow(a + b * Pow(x, f), -1 / c));
}

KAVOLT_CURVE(Harris, kEchoes | kMarksValueOnly, T a, T b, T c) { return 1 / (a + b * Pow(x, c)); }

KAVOLT_CURVE(Belehradek, kEchoes, T a, T b, T c) { return a * Pow(x - b, c); }

KAVOLT_CURVE(Chapman, kEchoes, T a, T b, T c) { return a * Pow(1 - Exp(-b * x), c); }

KAVOLT_CURVE(Asymptotic1, kEchoes, T a, T b, T c) {
  return Where(c > 0 && c < 1, a - b * Pow(c, x));
}

KAVOLT_CURVE(Asymptotic2, kEchoes, T a, T b, T k) {
  return Where(k > 0, a - Scaled(b, Exp(-k * x)));
}

KAVOLT_CURVE(Asymptotic3, kEchoes, T a, T xc, T k) {
  return Where(k > 0, a * (1 - Exp(-k * (x - xc))));
}

KAVOLT_CURVE(Asymptotic4, kEchoes, T a, T r, T y0) {
  return Where(r > 0 && r < 1, a + (y0 - a) * Pow(r, x));
}

KAVOLT_CURVE(Asymptotic5, kEchoes, T a, T k, T y0) {
  return Where(k > 0, x == 0 ? y0 : a + Scaled(y0 - a, Exp(-k * x)));
}

KAVOLT_CURVE(Asymptotic6, kEchoes, T a, T b, T k) { return Where(k > 0, a - Exp(-(b + k * x))); }

KAVOLT_CURVE(Asymptotic7, kEchoes, T y0, T b, T k) {
  return Where(k > 0, y0 + b * (1 - Exp(-k * x)));
}

std::span<const BlockForm> GrowthAndYieldBlockForms() {
  static constexpr BlockForm kForms[] = {{YldFert, YldFertBlock},
                                         {YldFert1, YldFert1Block},
                                         {Allometric1, Allometric1Block},
                                         {Allometric2, Allometric2Block},
                                         {Holliday, HollidayBlock},
                                         {Holliday1, Holliday1Block},
                                         {MicMent, MicMentBlock},
                                         {BoxLucas1, BoxLucas1Block},
                                         {BoxLucas2, BoxLucas2Block},
                                         {Freundlich3PMod, Freundlich3PModBlock},
                                         {Stirling, StirlingBlock},
                                         {Reich, ReichBlock},
                                         {MWChang, MWChangBlock},
                                         {Nelder, NelderBlock},
                                         {ExpLinear, ExpLinearBlock},
                                         {MnMolecular, MnMolecularBlock},
                                         {MnMolecular1, MnMolecular1Block},
                                         {BlNeldSmp, BlNeldSmpBlock},
                                         {BlNeld, BlNeldBlock},
                                         {Harris, HarrisBlock},
                                         {Belehradek, BelehradekBlock},
                                         {Chapman, ChapmanBlock},
                                         {Asymptotic1, Asymptotic1Block},
                                         {Asymptotic2, Asymptotic2Block},
                                         {Asymptotic3, Asymptotic3Block},
                                         {Asymptotic4, Asymptotic4Block},
                                         {Asymptotic5, Asymptotic5Block},
                                         {Asymptotic6, Asymptotic6Block},
                                         {Asymptotic7, Asymptotic7Block}};
  return kForms;
}

}  // namespace kavolt::fitfuncs
