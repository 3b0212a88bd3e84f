#include "coreutil/progress.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iostream>

namespace kavolt::coreutil {
namespace detail {

StopState stop;

long PumpAndAnswer() {
  stop.left.store(stop.every.load(std::memory_order_relaxed), std::memory_order_relaxed);
  if (const auto take = stop.take.load(std::memory_order_relaxed)) take();
  return stop.requested.load(std::memory_order_relaxed);
}

}  // namespace detail

void SetStopRequested(bool requested) { detail::stop.requested = requested ? 1 : 0; }

StopCheckPump SetStopCheckPump(StopCheckPump pump) {
  const StopCheckPump before{detail::stop.take.load(), detail::stop.every.load(),
                             detail::stop.left.load()};
  detail::stop.every = std::max(1U, pump.every);
  detail::stop.left = std::max(1U, pump.first);
  detail::stop.take = pump.take;
  return before;
}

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
