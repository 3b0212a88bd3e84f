#include "journeys/support/waiting.h"

#include <thread>

namespace kavolt::journey {

// How often a state is asked for: often enough that a journey takes hardly longer than the
// program, seldom enough that the asking does not load the machine that runs it.
constexpr auto kPoll = 25ms;

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

}  // namespace kavolt::journey
