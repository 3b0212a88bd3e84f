// Random numbers whose algorithms are spelt out, the same with every library.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace kavolt::coreutil {

// The standard leaves the algorithms of its distributions open. These are spelt out, so that a seed
// gives the same numbers with every library.
class RandomNumbers {
 public:
  explicit RandomNumbers(std::uint32_t seed) : engine_(seed) {}

  // In [0, 1), from the upper 53 bits.
  double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }

  // Mean 0 and standard deviation 1, by the Box-Muller transform.
  double Normal() {
    const double radius = std::sqrt(-2 * std::log1p(-Uniform()));
    return radius * std::cos(2 * std::numbers::pi * Uniform());
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace kavolt::coreutil
