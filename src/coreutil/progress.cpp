#include "coreutil/progress.h"

#include <fmt/core.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

namespace kavolt::coreutil {
namespace detail {

StopState stop;

long PumpAndAnswer() {
  if (const StopCheckPump pump = stop.pump.load(std::memory_order_relaxed)) pump();
  return stop.requested.load(std::memory_order_relaxed);
}

}  // namespace detail

void SetStopRequested(bool requested) { detail::stop.requested = requested ? 1 : 0; }

StopCheckPump SetStopCheckPump(StopCheckPump pump) { return detail::stop.pump.exchange(pump); }

namespace {

std::atomic<StatusDisplay> statusDisplay = nullptr;

}  // namespace

StatusDisplay SetStatusDisplay(StatusDisplay display) { return statusDisplay.exchange(display); }

void ShowStatus(std::string_view text) {
  if (const StatusDisplay display = statusDisplay.load()) return display(text);
  static const bool onTerminal = isatty(STDERR_FILENO) != 0;
  static bool shown = false;
  if (!onTerminal || (text.empty() && !shown)) return;
  constexpr std::string_view kEraseLine = "\r\x1b[K";
  std::cerr << kEraseLine << text;
  shown = !text.empty();
}

Progress::Progress(std::string_view caption) : caption_(caption) { ShowStatus(caption_); }

Progress::~Progress() { ShowStatus({}); }

void Progress::SetPercent(int percent) {
  if (percent == percent_) return;
  percent_ = percent;
  ShowStatus(fmt::format("{} {}%", caption_, percent));
}

}  // namespace kavolt::coreutil
