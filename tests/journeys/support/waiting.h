// Waiting for a state of the desktop: a journey never sleeps for a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace kavolt::journey {

using namespace std::chrono_literals;

// Long enough for a program to start on a loaded machine, short enough that a journey which
// waits for something that never comes fails in reasonable time.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// How often a state is asked for: often enough that a journey takes hardly longer than the
// program, seldom enough that the asking does not load the machine that runs it.
inline constexpr std::chrono::milliseconds kPoll = 25ms;

// Asks `ready` again and again, `poll` apart, until it holds or `patience` has passed; true if it
// held.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds patience = kPatience,
               std::chrono::milliseconds poll = kPoll);

// The same for a thing that is there once it is found.
template <typename Found>
std::optional<Found> WaitFor(const std::function<std::optional<Found>()>& find,
                             std::chrono::milliseconds patience = kPatience) {
  std::optional<Found> found;
  WaitUntil([&] { return (found = find()).has_value(); }, patience);
  return found;
}

}  // namespace kavolt::journey
