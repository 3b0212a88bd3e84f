#include "peak_model.h"

#include <cmath>
#include <numbers>

#ifndef KAVOLT_PEAK_MODEL
#error "built once for each PeakModel, which KAVOLT_PEAK_MODEL names and KAVOLT_PEAK_BUILD tells"
#endif

namespace kavolt::bench {
namespace {

const double kAreaFactor = std::sqrt(std::numbers::pi / 2);

void Residuals(const double* x, const double* y, std::size_t count, const double* p,
               double* residuals) {
  for (std::size_t i = 0; i < count; ++i) {
    const double z = (x[i] - p[1]) / p[2];
    residuals[i] = p[0] + p[3] / (p[2] * kAreaFactor) * std::exp(-2 * z * z) - y[i];
  }
}

void Jacobian(const double* x, std::size_t count, const double* p, double* jacobian) {
  for (std::size_t i = 0; i < count; ++i) {
    const double z = (x[i] - p[1]) / p[2];
    const double shape = std::exp(-2 * z * z) / (p[2] * kAreaFactor);
    const double slope = p[3] * shape / p[2];
    jacobian[i] = 1;
    jacobian[count + i] = 4 * z * slope;
    jacobian[2 * count + i] = (4 * z * z - 1) * slope;
    jacobian[3 * count + i] = shape;
  }
}

}  // namespace

extern const PeakModel KAVOLT_PEAK_MODEL{Residuals, Jacobian, KAVOLT_PEAK_BUILD};

}  // namespace kavolt::bench
