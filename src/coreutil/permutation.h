// Permuting by swaps, cycle by cycle.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kavolt::coreutil {

// Makes place i hold what place from[i] held, by calling swap(a, b) along each cycle.
template <class Swap>
void PermuteBySwaps(std::vector<std::uint32_t> from, Swap swap) {
  for (std::uint32_t start = 0; start < from.size(); ++start) {
    std::uint32_t place = start;
    for (; from[place] != start && from[place] != place;
         place = std::exchange(from[place], place)) {
      swap(place, from[place]);
    }
    from[place] = place;
  }
}

}  // namespace kavolt::coreutil
