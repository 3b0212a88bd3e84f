#include "journeys/support/waiting.h"

#include <thread>

namespace kavolt::journey {

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds patience,
               std::chrono::milliseconds poll) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

}  // namespace kavolt::journey
