#include "platform/link/fault_log.h"

#include <fmt/format.h>

#include <cctype>

namespace kavolt::platform::link {
namespace {

// Clients that each send a fault of their own are not remembered without end.
constexpr std::size_t kMostRemembered = 4096;

// Faults of one kind differ only in their numbers, such as a size or a kind's value.
std::string KindOf(std::string_view words) {
  std::string kind;
  for (const char c : words) {
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (!digit) {
      kind += c;
    } else if (kind.empty() || kind.back() != '#') {
      kind += '#';
    }
  }
  return kind;
}

}  // namespace

void FaultLog::Note(pid_t peer, std::string_view words, Clock::time_point now) {
  if (told_.size() >= kMostRemembered) told_.clear();
  if (told_.emplace(peer, KindOf(words)).second) {
    write_(fmt::format("a conversation ended: {}", words));
    return;
  }
  ++untold_;
  Flush(now);
}

std::optional<FaultLog::Clock::time_point> FaultLog::Flush(Clock::time_point now) {
  if (untold_ == 0) return std::nullopt;
  if (lastSummary_ && now - *lastSummary_ < interval_) return *lastSummary_ + interval_;
  write_(fmt::format("{} more conversation{} ended for faults told before", untold_,
                     untold_ == 1 ? "" : "s"));
  untold_ = 0;
  lastSummary_ = now;
  return std::nullopt;
}

}  // namespace kavolt::platform::link
