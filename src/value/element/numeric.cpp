#include "value/element/numeric.h"

#include <algorithm>

namespace kavolt::value {

double PowerOrMissing(double x, double y) {
  if (IsMissing(x) || IsMissing(y)) return kMissingValue;
  const double power = std::pow(x, y);
  return std::isfinite(power) ? power : kMissingValue;
}

bool TolerantlyEqual(double a, double b) {
  constexpr double kRelativeTolerance = 1e-14;
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return EqualWithin(a, b, kRelativeTolerance * std::max(std::abs(a), std::abs(b)));
}

std::int32_t FindBracketIndex(std::span<const double> edges, double x, BracketOptions options) {
  if (edges.empty() || std::isnan(x)) return -1;
  const auto isReached = [x](double edge) { return x >= edge || TolerantlyEqual(x, edge); };
  const std::int32_t offset = options.upper ? 1 : 0;
  const auto last = static_cast<std::int32_t>(edges.size()) - 1;
  if (!isReached(edges.front())) return offset - 1;
  if (isReached(edges.back())) return options.clamp ? last + offset : -1;

  // Unlike the standard search, this one asks nothing of edges that are out of order.
  std::int32_t low = 0;
  for (std::int32_t high = last; high - low > 1;) {
    const std::int32_t middle = (low + high) / 2;
    (isReached(edges[middle]) ? low : high) = middle;
  }
  return low + offset;
}

}  // namespace kavolt::value
