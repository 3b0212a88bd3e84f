// The Gauss peak's residuals and Jacobian as a C program would give MINPACK its callbacks, built
// twice: as this project builds its code, and as fast as the compiler can make them, unsafe
// arithmetic and the C library's vector exponential included. The bench holds the fitter against
// the faster of the two.
#pragma once

#include <cstddef>

namespace kavolt::bench {

struct PeakModel {
  void (*residuals)(const double* x, const double* y, std::size_t count, const double* p,
                    double* residuals);
  // By columns, as MINPACK keeps it.
  void (*jacobian)(const double* x, std::size_t count, const double* p, double* jacobian);
  const char* build;
};

extern const PeakModel kPlainPeakModel;  // -O2
extern const PeakModel kFastPeakModel;   // -O3 -march=native -ffast-math

}  // namespace kavolt::bench
