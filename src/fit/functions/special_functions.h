// Approximations good to about seven digits. Fitted parameters depend on them, so they stay as they
// are even where the standard library is more exact.
#pragma once

namespace kavolt::fitfuncs {

double FitFuncErfc(double x);

// b e^(a^2) erfc(a), without forming e^(a^2) for a >= 0.
double FitFuncErfcScaled(double a, double b);

// I1(x) e^shift. The exponents are added first, since either factor alone may be out of range.
double FitFuncBesselI1(double x, double shift);

// Undefined for m <= 0 and on overflow.
double FitFuncGamma(double m);

// The real part of the complex probability function at x + iy.
double VoigtKernel(double x, double y);

}  // namespace kavolt::fitfuncs
