// What a server says about the conversations that ended in a fault, without a line for each: the
// first of each kind of fault is told once for each client process, and the others are counted
// into a summary written at most once an interval.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace kavolt::platform::link {

class FaultLog {
 public:
  using Clock = std::chrono::steady_clock;
  using Write = std::function<void(std::string_view line)>;

  explicit FaultLog(Write write, Clock::duration interval = std::chrono::seconds(1))
      : write_(std::move(write)), interval_(interval) {}

  // A conversation with a client of process `peer` ended for the fault that `words` tell.
  void Note(pid_t peer, std::string_view words, Clock::time_point now);

  // Writes the summary of the faults counted since the last, unless one was written less than an
  // interval ago. Answers when to call again: nothing when nothing is left to tell.
  std::optional<Clock::time_point> Flush(Clock::time_point now);

 private:
  Write write_;
  Clock::duration interval_;
  std::set<std::pair<pid_t, std::string>> told_;
  std::size_t untold_ = 0;
  std::optional<Clock::time_point> lastSummary_;
};

}  // namespace kavolt::platform::link
