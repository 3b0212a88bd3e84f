// The progress display and the user's stop request.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavolt::coreutil {

// While a window waits for a long computation, a stop check first lets it take the user's keys:
// the `first`-th check after the pump is set, and then every `every`-th. A null `take` ends that.
// Returns the pump that was set, for a computation within another (a fit that a statement runs) to
// put back when it ends.
struct StopCheckPump {
  void (*take)() = nullptr;
  unsigned every = 1;
  unsigned first = 1;
};
StopCheckPump SetStopCheckPump(StopCheckPump pump);

namespace detail {
// Side by side, so that a question finds them in one place. Only the windows' thread pumps, so the
// count of checks to the next turn needs no exchange, only a read and a write of its own.
struct StopState {
  std::atomic<void (*)()> take = nullptr;
  std::atomic<unsigned> left = 1;           // checks to the next turn of the pump
  std::atomic<std::uint8_t> requested = 0;  // 1 or 0, which answers the question as it stands
  std::atomic<unsigned> every = 1;
};
extern StopState stop;

// The pump's turn, then the answer; apart from the question, whose usual path then needs no frame.
long PumpAndAnswer();
}  // namespace detail

// Safe to call from a signal handler.
void SetStopRequested(bool requested);

// A fit asks before every row of its data, so the answer is a read of the flag: 1 where the user
// asks to stop, else 0.
inline long StopAnswer() {
  if (detail::stop.take.load(std::memory_order_relaxed) != nullptr) {
    const unsigned left = detail::stop.left.load(std::memory_order_relaxed);
    if (left <= 1) return detail::PumpAndAnswer();
    detail::stop.left.store(left - 1, std::memory_order_relaxed);
  }
  return detail::stop.requested.load(std::memory_order_relaxed);
}

inline bool IsStopRequested() { return StopAnswer() != 0; }

// Shows a line on stderr in place of the previous one, if stderr is a terminal, or on the display
// that a program with windows set. An empty text clears the line.
void ShowStatus(std::string_view text);

// Where the status line shows from now on, such as a main window's status bar, in place of the
// terminal; null puts it back there. Returns the display that was set.
using StatusDisplay = void (*)(std::string_view text);
StatusDisplay SetStatusDisplay(StatusDisplay display);

// Shows a caption and a percentage for as long as it lives.
class Progress {
 public:
  explicit Progress(std::string_view caption);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress();

  void SetPercent(int percent);

 private:
  std::string caption_;
  int percent_ = -1;
};

}  // namespace kavolt::coreutil
