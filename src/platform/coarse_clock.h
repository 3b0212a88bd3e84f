// A clock for code that asks the time very often, such as before every statement of a script: the
// coarse monotonic clock is read without a system call in a few nanoseconds, and its tick of a few
// milliseconds is fine enough for what waits on it.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>

namespace kavolt::platform {

inline std::chrono::nanoseconds CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace kavolt::platform
