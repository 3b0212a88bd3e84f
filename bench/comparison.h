#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace kavolt::bench {

using Measurement = std::function<void(benchmark::State&)>;

// A row of the table, registered by defining a constant of this type. The subject meets its target
// when one pass of its loop takes at most `target` times as long as one of the baseline's.
struct Comparison {
  Comparison(std::string name, Measurement subject, std::string baselineName, Measurement baseline,
             double target);
};

}  // namespace kavolt::bench
