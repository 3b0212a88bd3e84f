// The speed table's rows: a case and its baseline, timed in turns in one run, and the ratio held.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace kavolt::bench {

using Measurement = std::function<void(benchmark::State&)>;

// What a row's target is held against: the time on the wall, or, where a side shares its work out
// to several threads, the processor time of every thread that it used.
// Where a row is no time of this process (the difference of two processes' times, or a size), its
// measurement sets each pass's figure itself with SetIterationTime and the row is held against
// that.
enum class Held { WallTime, ProcessorTime, ManualTime };

// A row of the table, registered by defining a constant of this type. The subject meets its target
// when one pass of its loop takes at most `target` times as long as one of the baseline's. Both
// are timed in turns, a round of one and then of the other, so that a machine busy for a while
// slows both alike.
struct Comparison {
  Comparison(std::string name, Measurement subject, std::string baselineName, Measurement baseline,
             double target, Held held = Held::WallTime);
};

// The processor time that a process of the measurement's own spent on its passes, in seconds,
// which the measurement's own process time does not hold.
void AddPeerProcessorTime(benchmark::State& state, double seconds);

}  // namespace kavolt::bench
