#include "editor/view/line_states.h"

#include <algorithm>
#include <iterator>

namespace kavolt::editor {

void LineStates::Forget() {
  runs_.clear();
  firstUnknown_ = 0;
}

void LineStates::ForgetFrom(std::int32_t line) {
  firstUnknown_ = std::clamp(line, 0, firstUnknown_);
  while (!runs_.empty() && runs_.back().first >= firstUnknown_) runs_.pop_back();
}

void LineStates::Follow(std::int32_t line, std::int32_t lineCount) {
  ForgetFrom(std::min(line, lineCount));
}

void LineStates::ScanThrough(std::int32_t line, const Scanner& scanner, const ViewLines& lines) {
  const std::int32_t count = lines.Count();
  ForgetFrom(count);
  line = std::min(line, count - 1);
  if (firstUnknown_ > line) return;
  std::uint32_t state = EndState(firstUnknown_ - 1);
  for (std::int32_t l = firstUnknown_; l <= line; ++l) {
    state = scanner.ScanLine(state, lines.Text(l), nullptr);
    if (runs_.empty() || runs_.back().state != state) runs_.push_back({l, state});
  }
  firstUnknown_ = line + 1;
}

std::uint32_t LineStates::EndState(std::int32_t line) const {
  if (line < 0 || line >= firstUnknown_) return 0;
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), line,
                                      [](std::int32_t l, const Run& run) { return l < run.first; });
  return std::prev(after)->state;
}

}  // namespace kavolt::editor
