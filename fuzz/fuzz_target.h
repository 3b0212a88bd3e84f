// What every fuzz target defines, and how it tells the replay that its reader took the input.
#pragma once

#include <cstddef>
#include <cstdint>

// Each target defines this. It is called by libFuzzer, or by replay.cpp for the kept cases.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kavolt::fuzz {

// A target calls this once its reader has taken the input. A target whose reader is never reached,
// because a library did not load or an early check turns everything away, still runs clean; so the
// replay of kept cases fails where a case named "valid-..." was not taken.
void Accepted();

// Whether Accepted was called since the last time this was asked.
bool TakeAccepted();

}  // namespace kavolt::fuzz
