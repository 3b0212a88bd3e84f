#pragma once

#include <cstddef>
#include <cstdint>

// Each target defines this. It is called by libFuzzer, or by replay.cpp for the kept cases.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
