#pragma once

#include <sys/time.h>

#include <csignal>

#include "coreutil/progress.h"

namespace kavolt::fuzz {

// A script may well loop for ever, and must then obey the stop request.
inline void RequestStopSoon() {
  const itimerval patience{.it_value = {.tv_usec = 50'000}};
  std::signal(SIGVTALRM, [](int) { coreutil::SetStopRequested(true); });
  setitimer(ITIMER_VIRTUAL, &patience, nullptr);
  coreutil::SetStopRequested(false);
}

}  // namespace kavolt::fuzz
