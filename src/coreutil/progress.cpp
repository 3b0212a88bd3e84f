#include "coreutil/progress.h"

#include <fmt/core.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

namespace kavolt::coreutil {
namespace {

std::atomic<bool> stopRequested = false;
std::atomic<StopCheckPump> stopCheckPump = nullptr;

}  // namespace

void SetStopRequested(bool requested) { stopRequested = requested; }

bool IsStopRequested() {
  if (const StopCheckPump pump = stopCheckPump.load(std::memory_order_relaxed)) pump();
  return stopRequested.load(std::memory_order_relaxed);
}

void SetStopCheckPump(StopCheckPump pump) { stopCheckPump = pump; }

void ShowStatus(std::string_view text) {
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
