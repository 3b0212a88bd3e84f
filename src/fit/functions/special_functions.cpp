#include "fit/functions/special_functions.h"

#include <numbers>

#include "fit/functions/steps.h"

namespace kavolt::fitfuncs {
namespace {

// For z >= 0, erfc(z) = t e^(p(t) - z^2), where p is a Chebyshev fit.
double ErfcVariable(double z) { return 1 / (1 + 0.5 * z); }

double ErfcExponent(double t) {
  return Horner(t, -1.26551223, 1.00002368, 0.37409196, 0.09678418, -0.18628806, 0.27886807,
                -1.13520398, 1.48851587, -0.82215223, 0.17087277);
}

// Lanczos's series, for x >= 1.
double FitFuncLnGamma(double x) {
  constexpr double kCoefficients[] = {76.18009173,  -86.50532033,  24.01409822,
                                      -1.231739516, 0.00120858003, -5.36382e-6};
  // sqrt(2 pi) to twelve digits, as the series is given: its coefficients carry no more, so a
  // truer value would not make it more accurate, only change its results in the last digits.
  constexpr double kRootOfTwoPiInLanczosScale = 2.50662827465;
  double u = x - 1;
  const double shifted = u + 5.5;
  const double leading = shifted - (u + 0.5) * std::log(shifted);
  double series = 1;
  for (double coefficient : kCoefficients) series += coefficient / (u += 1);
  return std::log(kRootOfTwoPiInLanczosScale * series) - leading;
}

// Humlicek's rational approximation (1979) has poles at plus and minus each abscissa.
struct Pole {
  double abscissa;
  double c;
  double s;
};

constexpr Pole kPoles[] = {
    {0.314240376, 1.01172805, 1.39323},           {0.947788391, -0.75197147, 0.231152406},
    {1.59768264, 0.012557727, -0.155351466},      {2.27950708, 0.0100220082, 0.00621836624},
    {3.02063703, -0.000242068135, 9.19082986e-5}, {3.8897249, 5.00848061e-7, -6.27525958e-7},
};

}  // namespace

double FitFuncErfc(double x) {
  const double z = std::abs(x);
  const double t = ErfcVariable(z);
  const double tail = t * ExpOrZero(ErfcExponent(t) - z * z);
  return x >= 0 ? tail : 2 - tail;
}

// For a >= 0 the factor e^(a^2) cancels the one inside erfc; below 0, erfc(a) = 2 - erfc(-a).
double FitFuncErfcScaled(double a, double b) {
  const double z = std::abs(a);
  const double t = ErfcVariable(z);
  const double scaled = ExpOrZero(ErfcExponent(t)) * t * b;
  return a >= 0 ? scaled : 2 * b * ExpOrZero(z * z) - scaled;
}

// Abramowitz and Stegun, 9.8.3 and 9.8.4.
double FitFuncBesselI1(double x, double shift) {
  constexpr double kSeam = 3.75;
  const double z = std::abs(x);
  if (z < kSeam) {
    return x * Exp(shift) *
           Horner(Square(x / kSeam), 0.5, 0.87890594, 0.51498869, 0.15084934, 0.02658733,
                  0.00301532, 0.00032411);
  }
  const double series = Horner(kSeam / z, 0.39894228, -0.03988024, -0.00362018, 0.00163801,
                               -0.01031555, 0.02282967, -0.02895312, 0.01787654, -0.00420059);
  return std::copysign(series * Exp(z + shift) / std::sqrt(z), x);
}

double FitFuncGamma(double m) {
  if (m >= 1) return Exp(FitFuncLnGamma(m));
  const double angle = (1 - m) * std::numbers::pi;  // the reflection formula
  return Where(m > 0, angle / (Exp(FitFuncLnGamma(2 - m)) * std::sin(angle)));
}

// Close to the real axis the plain sum loses the small Lorentzian wing; there the Gaussian part is
// taken apart and the sum gives only the rest.
double VoigtKernel(double x, double y) {
  constexpr double kDepth = 1.5;
  const bool isPlain = y > 0.85 || std::abs(x) < 18.1 * y + 1.65;
  const double height = y + kDepth;
  double sum = !isPlain && std::abs(x) < 12 ? ExpOrZero(-x * x) : 0;
  for (const auto& [abscissa, c, s] : kPoles) {
    for (const double side : {-1.0, 1.0}) {
      const double r = x + side * abscissa;
      const double inverse = 1 / (r * r + height * height);
      const double even = height * inverse;
      const double odd = r * inverse;
      sum += isPlain ? c * even + side * s * odd
                     : y * (c * (r * odd - kDepth * even) - side * s * (y + 2 * kDepth) * odd) /
                           (r * r + kDepth * kDepth);
    }
  }
  return sum;
}

}  // namespace kavolt::fitfuncs
