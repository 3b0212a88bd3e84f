// How long an input may run before a fuzz target sends the stop request.
#pragma once

#include <sys/time.h>

#include <csignal>

#include "coreutil/progress.h"

namespace kavolt::fuzz {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVOLT_FUZZ_CHECKED_MEMORY 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KAVOLT_FUZZ_CHECKED_MEMORY 1
#endif

// Processor time an input gets before the stop request. With checked memory every step runs many
// times slower, and an input that ends must still end before the request comes.
#ifdef KAVOLT_FUZZ_CHECKED_MEMORY
inline constexpr suseconds_t kPatienceMicroseconds = 500'000;
#else
inline constexpr suseconds_t kPatienceMicroseconds = 50'000;
#endif

// A script may well loop for ever, and must then obey the stop request.
inline void RequestStopSoon() {
  const itimerval patience{.it_value = {.tv_usec = kPatienceMicroseconds}};
  std::signal(SIGVTALRM, [](int) { coreutil::SetStopRequested(true); });
  setitimer(ITIMER_VIRTUAL, &patience, nullptr);
  coreutil::SetStopRequested(false);
}

}  // namespace kavolt::fuzz
