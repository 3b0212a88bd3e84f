// The order of elements. Missing ones have none, and the callers set them apart first.
#pragma once

#include <cstdint>
#include <span>

#include "value/series/element_run.h"

namespace kavolt::value {

enum class Direction { Ascending, Descending };

// For real elements only.
void SortElements(const ElementRun& run, Direction direction);

// Sorts positions in the run by the elements there; those of equal elements keep their order.
// Complex numbers go by their real parts, and by their imaginary parts where the real parts agree
// within the tolerance. All tuples count as equal.
void SortPositions(std::span<std::uint32_t> positions, const ElementRun& run, Direction direction);

}  // namespace kavolt::value
