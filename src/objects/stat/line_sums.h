// The sums of a line through unweighted points, carried in pairs of doubles.
#pragma once

#include <optional>

#include "objects/stat/paired_doubles.h"

namespace kavolt::stat {

struct LineMoments {
  PairedDouble xMean, yMean;
  PairedDouble xx, yy, xy;  // about the means
};

// Two passes: the sums that give the means, then the squares and products about them. None where
// the values are so large, or all so small, that a product or its error would leave the range of
// normal doubles; long double holds those.
std::optional<LineMoments> SumLine(const double* x, const double* y, int count);

// The sum of the squares of y - (lineY + slope (x - lineX)). None where the slope is too large for
// the products to stay exact.
std::optional<PairedDouble> SumResidualSquares(const double* x, const double* y, int count,
                                               PairedDouble lineX, PairedDouble lineY,
                                               PairedDouble slope);

}  // namespace kavolt::stat
