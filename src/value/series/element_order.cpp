#include "value/series/element_order.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "value/element/numeric.h"

namespace kavolt::value {
namespace {

// Sorting the keys together with their positions keeps the comparisons in the cache, and breaks
// ties.
template <class Key>
void SortByKey(std::span<std::uint32_t> positions, Direction direction, Key key) {
  const double sign = direction == Direction::Ascending ? 1 : -1;
  std::vector<std::pair<double, std::uint32_t>> keyed;
  keyed.reserve(positions.size());
  for (std::uint32_t position : positions) {
    const double value = key(position);
    keyed.emplace_back(std::isnan(value) ? HUGE_VAL : sign * value, position);
  }
  std::ranges::sort(keyed);
  std::ranges::transform(keyed, positions.begin(), &std::pair<double, std::uint32_t>::second);
}

// Equality within a tolerance is not transitive, so it cannot be part of a sort's comparison. The
// exact order of the real parts comes first; then each group that agrees with its first member is
// put in order among itself.
void SortComplex(std::span<std::uint32_t> positions, std::span<const Complex> numbers,
                 Direction direction) {
  SortByKey(positions, direction, [&](std::uint32_t i) { return numbers[i].re; });
  for (auto group = positions.begin(); group != positions.end();) {
    const auto end = std::find_if(group + 1, positions.end(), [&](std::uint32_t i) {
      return !TolerantlyEqual(numbers[i].re, numbers[*group].re);
    });
    if (end - group > 1)
      SortByKey({group, end}, direction, [&](std::uint32_t i) { return numbers[i].im; });
    group = end;
  }
}

}  // namespace

void SortElements(const ElementRun& run, Direction direction) {
  VisitElementType(run.Code(), [&]<class T>(T) {
    if constexpr (RealElement<T>) {
      std::ranges::sort(run.As<T>());
      if (direction == Direction::Descending) std::ranges::reverse(run.As<T>());
    }
  });
}

void SortPositions(std::span<std::uint32_t> positions, const ElementRun& run, Direction direction) {
  if (run.Code() == type::kComplex) {
    SortComplex(positions, run.As<Complex>(), direction);
  } else if (IsNumberTypeCode(run.Code())) {
    const ElementRun numbers = run.Part(0, run.Count()).To(type::kDouble);
    SortByKey(positions, direction, [&](std::uint32_t i) { return numbers.As<double>()[i]; });
  }
}

}  // namespace kavolt::value
