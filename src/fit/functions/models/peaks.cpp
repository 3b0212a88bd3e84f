// Peaks on a baseline. Most leave out a peak of size 0, whatever its other parameters are.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fit/functions/convention.h"
#include "fit/functions/special_functions.h"
#include "platform/vector_clones.h"

namespace kavolt::fitfuncs {
namespace {

constexpr double kRootOfHalfPi = 1.253314137316;

// sqrt(2 pi) is written three ways in the functions, each the value that its formula is given with,
// and kept so that results agree to the last digit: thirteen digits for the log-normal peak, ten
// for the Gram-Charlier and Edgeworth-Cramer peaks, and twelve in the scale of the log-gamma series
// (beside that series). None is the nearest double, 2.5066282746310002.
constexpr double kRootOfTwoPiInLogNormal = 2.506628274631;
constexpr double kRootOfTwoPiInHermitePeaks = 2.506628275;
constexpr double kTwoOverPi = 2 * std::numbers::inv_pi;
constexpr double kRootOfLn2 = 0.832554611;

// The height of a Gaussian whose area and full width at half height are 1.
constexpr double kUnitGaussHeight = 0.939437278;

// Shapes of area 1 and full width w at half height, mixed in the proportion mu.
double PseudoVoigt(double d, double wG, double wL, double mu) {
  const double gauss = kUnitGaussHeight / wG * Exp(-2.77258872 * d * d / (wG * wG));
  const double lorentz = 0.636619772 * wL / (wL * wL + 4 * d * d);
  return Where(wG > 0 && wL > 0, (1 - mu) * gauss + mu * lorentz);
}

// A Gaussian of area 1, corrected by Hermite polynomials of degree 3, 4 and 6.
double HermitePeak(double z, double w, double h3, double h4, double h6) {
  const double z2 = z * z;
  const double series = 1 + h3 * z * (z2 - 3) + h4 * Horner(z2, 3.0, -6.0, 1.0) +
                        h6 * Horner(z2, -15.0, 45.0, -15.0, 1.0);
  return Where(w != 0, Exp(-z2 / 2) * series / (kRootOfTwoPiInHermitePeaks * w));
}

}  // namespace

KAVOLT_FORMULA_WITHOUT_BLOCK(Peaks, Gauss, kSequential, T xc, T w, T area) {
  if (area == 0) return 0;
  if (kDerives<T> ? w <= 0 : w == 0) return kUndefined;
  // The most fitted function: one division by the width, and not three, makes it a third faster.
  const T inverse = 1 / w;
  return area * inverse / kRootOfHalfPi * ExpOrZero(-2 * Square((x - xc) * inverse));
}

namespace {

// The Gauss peak for a block of points, with the operations of its formula above for doubles and
// for dual numbers spelt out, so that the values and derivatives agree to the bit. Each peak takes
// a stretch of points at a time, in loops that are vector code, the exponential included.
class GaussPeaks {
 public:
  GaussPeaks(std::int32_t points, const double* x) : points_(points), x_(x) {}

  // Adds the peak whose parameters are xc, w and the area to the values, or where `offset` is
  // given sets each value to the offset and the peak, and puts its derivatives by them in the three
  // columns from `dydp` on. Marks the points where it fails, and says whether some may have.
  [[gnu::always_inline]] bool Add(const double* group, bool derives, const double* offset,
                                  double* y, double* dydp, std::uint8_t* failed) const {
    const double xc = group[0], w = group[1], area = group[2];
    const bool fails = derives ? w <= 0 : w == 0;
    if (area == 0 || fails) {
      if (offset != nullptr) std::fill_n(y, points_, *offset);
      if (area == 0) {
        for (std::int32_t i = 0; i < points_; ++i) y[i] += 0.0;
      } else {
        std::fill_n(failed, points_, 1);
      }
      for (int k = 0; derives && k < 3; ++k)
        std::fill_n(dydp + std::size_t(k) * points_, points_, 0.0);
      return area != 0;
    }
    const double q = 1 / w;
    const Kind kind = KindOf(q, area);
    const Peak peak{xc, q, area, offset != nullptr ? *offset : 0, y, dydp, failed};
    return offset != nullptr ? AddEach<true>(kind, derives, peak)
                             : AddEach<false>(kind, derives, peak);
  }

 private:
  // How far the steps of the dual numbers can be shortened. With a finite width, area and height
  // (plain), several slopes keep one value or one sign at every point, and the loop leaves their
  // steps out. Where besides that the inverse width and the area are at most kBound in size
  // (bounded), no peak or slope can be infinite or NaN at a point whose exponent is a number, and
  // a stretch of such points needs no checks.
  enum class Kind { kPlain, kBounded, kOther };
  static constexpr double kBound = 0x1p160;

  static Kind KindOf(double q, double area) {
    if (!std::isfinite(q) || q == 0 || !std::isfinite(area) ||
        !std::isfinite(area * q / kRootOfHalfPi)) {
      return Kind::kOther;
    }
    const bool isBounded = std::abs(q) <= kBound && std::abs(area) <= kBound;
    return isBounded ? Kind::kBounded : Kind::kPlain;
  }

  // A peak with q = 1 / w, the offset that the first peak adds itself to, and where its values
  // and columns start.
  struct Peak {
    double xc, q, area, offset;
    double* y;
    double* dydp;
    std::uint8_t* failed;
  };

  // Each returns whether a point may have failed.
  template <bool kIsFirst>
  [[gnu::always_inline]] bool AddEach(Kind kind, bool derives, const Peak& peak) const {
    switch (kind) {
      case Kind::kBounded:
        return derives ? AddStretches<Kind::kBounded, true, kIsFirst>(peak)
                       : AddStretches<Kind::kBounded, false, kIsFirst>(peak);
      case Kind::kPlain:
        return derives ? AddStretches<Kind::kPlain, true, kIsFirst>(peak)
                       : AddStretches<Kind::kPlain, false, kIsFirst>(peak);
      case Kind::kOther:
        return derives ? AddStretches<Kind::kOther, true, kIsFirst>(peak)
                       : AddStretches<Kind::kOther, false, kIsFirst>(peak);
    }
    return true;
  }

  template <Kind kKind, bool kDerives, bool kIsFirst>
  [[gnu::always_inline]] bool AddStretches(const Peak& peak) const {
    bool mayFail = false;
    double powers[kStretch];
    for (std::int32_t from = 0; from < points_; from += kStretch) {
      const std::int32_t count = std::min(kStretch, points_ - from);
      const auto at = static_cast<std::size_t>(from);
      const bool hasGaps = Powers(peak.xc, peak.q, x_ + at, count, powers);
      if (kKind != Kind::kBounded || hasGaps) {
        constexpr Kind kChecked = kKind == Kind::kBounded ? Kind::kPlain : kKind;
        AddStretch<kChecked, kDerives, kIsFirst>(peak, at, count, powers);
        mayFail = true;
      } else {
        AddStretch<Kind::kBounded, kDerives, kIsFirst>(peak, at, count, powers);
      }
    }
    return mayFail;
  }

  // e^(-2 t^2), t = (x - xc) / w, at `count` points from x on; 0 far from the centre. The exponent
  // is at most 0 or NaN, and the power is taken only from kSmallestExponent on, where it is a
  // normal number: the exponential's own choices of infinity and 0 would never be taken. The
  // exponential's steps are a long chain at each point; cut in two loops, each keeps more points
  // in flight at once. Says whether some exponent is NaN, in a number rather than a bool, which
  // would keep the loop from being vector code.
  [[gnu::always_inline]] static bool Powers(double xc, double q, const double* x,
                                            std::int32_t count, double* powers) {
    double exponents[kStretch];
    double reduced[kStretch];
    std::uint64_t steps[kStretch];
    std::uint64_t gaps = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      const double t = (x[i] - xc) * q;
      exponents[i] = t * t * -2;
      gaps |= std::isnan(exponents[i]) ? ~std::uint64_t{0} : 0;
      reduced[i] = platform::ReduceExponent(exponents[i], steps[i]);
    }
    for (std::int32_t i = 0; i < count; ++i) {
      powers[i] = platform::Choose(exponents[i] < kSmallestExponent, 0,
                                   platform::NormalExponentialOfReduced(reduced[i], steps[i]));
    }
    return gaps != 0;
  }

  // Points at, ..., at + count - 1: the values and, with kDerives, the dual numbers' slopes by xc,
  // w and the area, in the order of their operations.
  template <Kind kKind, bool kDerives, bool kIsFirst>
  [[gnu::always_inline]] void AddStretch(const Peak& peak, std::size_t at, std::int32_t count,
                                         const double* powers) const {
    constexpr bool kIsPlain = kKind != Kind::kOther;
    constexpr bool kIsChecked = kKind != Kind::kBounded;
    const double xc = peak.xc, q = peak.q, area = peak.area, offset = peak.offset;
    const double* x = x_ + at;
    double* y = peak.y + at;
    double peaks[kStretch];  // each peak alone, where a peak may fail
    const double height = area * q / kRootOfHalfPi;
    if constexpr (!kDerives) {
      for (std::int32_t i = 0; i < count; ++i) {
        const double value = height * powers[i];
        if constexpr (kIsChecked) peaks[i] = value;
        y[i] = (kIsFirst ? offset : y[i]) + value;
      }
    } else {
      const double f = -q * q;  // of 1/w by w
      const double scale = 1 / kRootOfHalfPi;
      const double heightByW = scale * (q * 0 + area * f);
      const double heightByArea = scale * (q * 1 + area * -0.0);
      const double heightByXc = scale * (q * 0 + area * -0.0);
      const double tByXc = q * -1;
      double* byXc = peak.dydp + at;
      double* byW = byXc + points_;
      double* byArea = byW + points_;
      for (std::int32_t i = 0; i < count; ++i) {
        const double d = x[i] - xc;
        const double t = d * q;
        // A power of 0 has no slopes. It is +0 there, and so the power is its own value with the
        // slopes left out.
        const double power = powers[i];
        const bool isFlat = power == 0;
        const double value = height * power;
        if constexpr (kIsChecked) peaks[i] = value;
        y[i] = (kIsFirst ? offset : y[i]) + value;
        if constexpr (kIsPlain) {
          // A finite, nonzero q makes the terms d * -0.0 and q * -0.0 signed zeros that leave a
          // sum as it is, where d is finite; where it is not, the power is 0 or NaN and decides
          // alone. The slope of t by the area, a zero, then makes that of the power +0 or NaN,
          // and the height's slope by xc is +0.
          const double eByXc = platform::Choose(isFlat, 0, power * ExponentSlope(t, tByXc));
          const double eByW = platform::Choose(isFlat, 0, power * ExponentSlope(t, d * f));
          byXc[i] = Slope<kIsChecked>(0.0 + height * eByXc);
          byW[i] = Slope<kIsChecked>(power * heightByW + height * eByW);
          byArea[i] = Slope<kIsChecked>(power * heightByArea);
        } else {
          // The slopes of t, of which only that by w depends on x.
          const double slopeByXc = tByXc + d * -0.0;
          const double slopeByW = q * -0.0 + d * f;
          const double slopeByArea = q * -0.0 + d * -0.0;
          const double eByXc = platform::Choose(isFlat, 0, power * ExponentSlope(t, slopeByXc));
          const double eByW = platform::Choose(isFlat, 0, power * ExponentSlope(t, slopeByW));
          const double eByArea = platform::Choose(isFlat, 0, power * ExponentSlope(t, slopeByArea));
          byXc[i] = Slope<true>(power * heightByXc + height * eByXc);
          byW[i] = Slope<true>(power * heightByW + height * eByW);
          byArea[i] = Slope<true>(power * heightByArea + height * eByArea);
        }
      }
    }
    // A loop of its own, since the bytes and the doubles together keep the ones above from being
    // vector code.
    if constexpr (kIsChecked) {
      for (std::int32_t i = 0; i < count; ++i) peak.failed[at + i] |= !std::isfinite(peaks[i]);
    }
  }

  // The slope of the exponent -2 t^2, -2 (t t' + t t'), as -4 (t t'), which has its bits: doubling
  // and scaling by a power of two are exact, and overflow to the same infinity.
  [[gnu::always_inline]] static double ExponentSlope(double t, double slopeOfT) {
    return t * slopeOfT * -4;
  }

  template <bool kIsChecked>
  [[gnu::always_inline]] static double Slope(double slope) {
    if constexpr (kIsChecked) {
      return platform::Choose(std::isfinite(slope), slope, kMissingValue);
    } else {
      return slope;
    }
  }

  // The points that a peak is formed for together, with their powers on the stack.
  static constexpr std::int32_t kStretch = 256;

  std::int32_t points_;
  const double* x_;
};

// As the entry above serves each point, apart from the peaks alone. The loops need a newer vector
// unit than every processor has for their comparisons, and each gets the code that it can run.
KAVOLT_VECTOR_CLONES void GaussByBlocks(std::int32_t flags, std::int16_t count, const double* p,
                                        std::int32_t points, const double* x, double* y,
                                        double* dydp, std::uint8_t* failed) {
  if (points <= 0) return;
  const bool derives = (flags & abi::kFitDerivatives) != 0;
  const auto n = static_cast<std::size_t>(points);
  std::fill_n(failed, n, count > 0 ? 0 : 1);
  // Each whole peak gives its own three columns; parameters past the last have no derivatives,
  // and they read as 0.
  const int wholePeaks = count > 1 ? (count - 1) / 3 : 0;
  // The first peak sets the values to the offset and itself, and each other adds itself.
  if (wholePeaks == 0) std::fill_n(y, n, count > 0 ? p[1] : kMissingValue);
  if (derives && count > 0) {
    std::fill_n(dydp, n, 1.0);
    const auto given = static_cast<std::size_t>(1 + 3 * wholePeaks);
    std::fill_n(dydp + given * n, (static_cast<std::size_t>(count) - given) * n, 0.0);
  }
  const GaussPeaks peaks(points, x);
  bool mayFail = count <= 0;
  for (int peak = 0; peak < wholePeaks; ++peak) {
    const int from = 2 + 3 * peak;
    // Without derivatives there are no columns, and no pointer past the first is formed.
    double* slopes = derives ? dydp + std::size_t(from - 1) * n : nullptr;
    mayFail |= peaks.Add(p + from, derives, peak == 0 ? p + 1 : nullptr, y, slopes, failed);
  }
  for (std::int32_t i = 0; mayFail && i < points; ++i) {
    if (failed[i] != 0) y[i] = kMissingValue;
  }
}

}  // namespace

// Only the first peak must have a positive width.
KAVOLT_FIT_FUNCTION(Lorentz) {
  return Serve<Peaks, kSequential, 3>(call, [&](double x, auto xc, auto w, auto area) {
    return Where(call.p[3] > 0, kTwoOverPi * area * w / (4 * Square(x - xc) + w * w));
  });
}

KAVOLT_PEAK(LogNormal, kKeepsOffset, T xc, T w, T area) {
  if (area == 0) return 0;
  return Where(w > 0,
               area / (kRootOfTwoPiInLogNormal * w * x) * Exp(-Square((Ln(x) - Ln(xc)) / w) / 2));
}

KAVOLT_PEAK(Extreme, kMarksValueOnly, T xc, T w, T height) {
  if (height == 0) return 0;
  const T z = (x - xc) / w;
  return Where(w > 0, height * ExpOrZero(1 - ExpOrZero(-z) - z));
}

KAVOLT_PEAK(GaussAmp, kMarksDerivatives, T xc, T w, T height) {
  return Scaled(height, Where(w != 0, Exp(-Square((x - xc) / w) / 2)));
}

KAVOLT_PEAK(LogisticPK, kMarksDerivatives, T xc, T w, T height) {
  const T c = ExpOrZero((xc - x) / w);
  return Scaled(height, Where(w > 0, OverOnePlus(4 * OverOnePlus(c, c), c)));
}

KAVOLT_PEAK(InversePoly, kSequential | kRefusesDerivatives, T xc, T w, T height, T a1, T a2, T a3) {
  return Scaled(height, Where(w > 0, 1 / Horner(Square(2 * (x - xc) / w), 1.0, a1, a2, a3)));
}

KAVOLT_PEAK(Voigt5, kRefusesDerivatives, T xc, T area, T wG, T wL) {
  const T kernel = VoigtKernel(2 * kRootOfLn2 * (x - xc) / wG, kRootOfLn2 * wL / wG);
  return Scaled(area, Where(wG != 0 && wL != 0, kUnitGaussHeight / wG * kernel));
}

KAVOLT_PEAK(PseudoVoigt1, kRefusesDerivatives, T xc, T area, T w, T mu) {
  return Scaled(area, PseudoVoigt(x - xc, w, w, mu));
}

KAVOLT_PEAK(PseudoVoigt2, kRefusesDerivatives, T xc, T area, T wG, T wL, T mu) {
  return Scaled(area, PseudoVoigt(x - xc, wG, wL, mu));
}

// A single peak without a baseline.
KAVOLT_CURVE(PearsonVII, kIgnoresDerivatives, T xc, T a, T w, T m) {
  const T spread = Pow(2.0, 1 / m) - 1;
  const T height =
      2 * std::sqrt(spread) * (FitFuncGamma(m) / FitFuncGamma(m - 0.5)) / (std::numbers::pi * w);
  return a * height * Pow(4 * spread * Square((x - xc) / w) + 1, -m);
}

// The shape is e^f erfc(g) with f = c^2 / 2 - z^2 / 2 and g = -c / sqrt(2), c = z - w / t0. Where
// |f| is large, e^f and erfc(g) leave the range of double in opposite directions, and the scaled
// form keeps their product without forming e^f. Two limits keep the product where either form
// alone would lose it: where erfc(g) underflows to 0 beside a large e^f (a narrow t0 near the
// peak), the scaled form is taken; on the far right tail, where the scaled form's e^(g^2)
// overflows too, the plain product, which tends to 0 as the peak does, rather than failing.
constexpr double kScaledShapeFrom = 625;               // |f|
constexpr double kLargestExponent = 709.782712893384;  // ln of the largest double

KAVOLT_PEAK(GaussianMod, kRefusesDerivatives, T area, T xc, T w, T t0) {
  const T z = (x - xc) / w;
  const T ratio = w / t0;
  const T f = ratio * (ratio / 2 - z);
  const T g = -0.707106781 * (z - ratio);
  const T erfc = FitFuncErfc(g);
  const bool isFarRightTail = f < 0 && g < 0 && g * g >= kLargestExponent;
  const bool erfcUnderflows = g > 0 && erfc == 0;
  const T shape = (Abs(f) >= kScaledShapeFrom && !isFarRightTail) || erfcUnderflows
                      ? FitFuncErfcScaled(g, Exp(-z * z / 2))
                      : Exp(f) * erfc;
  return Scaled(area, Where(w > 0 && t0 != 0, shape / (2 * t0)));
}

KAVOLT_PEAK(GramCharlier, kRefusesDerivatives, T xc, T area, T w, T a3, T a4) {
  return Scaled(area, HermitePeak((x - xc) / w, w, a3 / 6, a4 / 24, 0));
}

KAVOLT_PEAK(EdgeworthCramer, kRefusesDerivatives, T xc, T area, T w, T a3, T a4) {
  return Scaled(area, HermitePeak((x - xc) / w, w, a3 / 6, a4 / 24, a3 * a3 / 72));
}

KAVOLT_PEAK(CheslerCram, kRefusesDerivatives, T xc1, T height, T w, T k2, T xc2, T b, T k3, T xc3) {
  const T onset = 1 - 0.5 * (1 - std::tanh(k2 * (x - xc2)));
  const T tail = Exp(-k3 * std::max(x - xc3, 0.0));
  return Scaled(height, Where(w != 0, Exp(-Square(x - xc1) / (2 * w)) + b * onset * tail));
}

KAVOLT_PEAK(AsymDblSig, kRefusesDerivatives, T xc, T height, T w1, T w2, T w3) {
  const T rise = ExpOrZero(-(x - xc + w1 / 2) / w2);
  const T fall = ExpOrZero(-(x - xc - w1 / 2) / w3);
  return Scaled(height, Where(w2 != 0 && w3 != 0, OverOnePlus(1 - OverOnePlus(1.0, fall), rise)));
}

KAVOLT_PEAK(Weibull3, kRefusesDerivatives, T xc, T height, T w, T c) {
  const T q = (c - 1) / c;
  const T u = Pow(q, 1 / c) + (x - xc) / w;
  const T power = Pow(u, c - 1);
  return Scaled(height, Where(w != 0 && c != 0, power * Pow(q, -q) * Exp(q - power * u)));
}

KAVOLT_PEAK(Giddings, kRefusesDerivatives, T xc, T w, T area) {
  const T damped = FitFuncBesselI1(2 * std::sqrt(x * xc) / w, -(x + xc) / w);
  return Scaled(area, std::sqrt(xc / x) * damped / w);
}

KAVOLT_PEAK(Beta, kRefusesDerivatives, T xc, T height, T w, T a, T b) {
  const T d = (x - xc) * (a + b - 2) / w;
  return Scaled(height, Where(height > 0 && w > 0 && a > 1 && b > 1,
                              Pow(1 + d / (a - 1), a - 1) * Pow(1 - d / (b - 1), b - 1)));
}

std::span<const BlockForm> PeakBlockForms() {
  static constexpr BlockForm kForms[] = {{Gauss, GaussByBlocks},
                                         {LogNormal, LogNormalBlock},
                                         {Extreme, ExtremeBlock},
                                         {GaussAmp, GaussAmpBlock},
                                         {LogisticPK, LogisticPKBlock},
                                         {InversePoly, InversePolyBlock},
                                         {Voigt5, Voigt5Block},
                                         {PseudoVoigt1, PseudoVoigt1Block},
                                         {PseudoVoigt2, PseudoVoigt2Block},
                                         {PearsonVII, PearsonVIIBlock},
                                         {GaussianMod, GaussianModBlock},
                                         {GramCharlier, GramCharlierBlock},
                                         {EdgeworthCramer, EdgeworthCramerBlock},
                                         {CheslerCram, CheslerCramBlock},
                                         {AsymDblSig, AsymDblSigBlock},
                                         {Weibull3, Weibull3Block},
                                         {Giddings, GiddingsBlock},
                                         {Beta, BetaBlock}};
  return kForms;
}

}  // namespace kavolt::fitfuncs
