// Distributions and special functions. Each answers the missing value outside its domain and for a
// missing argument.
#pragma once

namespace kavolt::coreutil {

// The value below which the given share of the distribution lies.
double StudentQuantile(double probability, double degrees);
double FisherQuantile(double probability, double numeratorDegrees, double denominatorDegrees);

// The regularised incomplete beta function I_x(a, b).
double IncompleteBeta(double x, double a, double b);

}  // namespace kavolt::coreutil
