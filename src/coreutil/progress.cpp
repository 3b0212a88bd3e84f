#include "coreutil/progress.h"

#include <fmt/core.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

namespace kavolt::coreutil {
namespace detail {

std::atomic<bool> stopRequested = false;
std::atomic<StopCheckPump> stopCheckPump = nullptr;

}  // namespace detail

void SetStopRequested(bool requested) { detail::stopRequested = requested; }

StopCheckPump SetStopCheckPump(StopCheckPump pump) { return detail::stopCheckPump.exchange(pump); }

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
