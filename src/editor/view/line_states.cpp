#include "editor/view/line_states.h"

#include <algorithm>

#include "editor/text/hints.h"

namespace kavolt::editor {

void LineStates::Forget() {
  states_.clear();
  firstUnknown_ = 0;
}

void LineStates::Follow(int code, std::int32_t line, std::int32_t lineCount) {
  if ((code & kHintOneLine) == 0) states_.resize(lineCount, 0);
  firstUnknown_ =
      std::clamp(std::min(firstUnknown_, line), 0, static_cast<std::int32_t>(states_.size()));
}

void LineStates::ScanThrough(std::int32_t line, const Scanner& scanner, const ViewLines& lines) {
  const std::int32_t count = lines.Count();
  if (static_cast<std::int32_t>(states_.size()) != count) {
    states_.resize(count, 0);
    firstUnknown_ = std::min(firstUnknown_, count);
  }
  line = std::min(line, count - 1);
  if (firstUnknown_ > line) return;
  std::uint32_t state = firstUnknown_ > 0 ? states_[firstUnknown_ - 1] : 0;
  for (std::int32_t l = firstUnknown_; l <= line; ++l) {
    state = scanner.ScanLine(state, lines.Text(l), nullptr);
    states_[l] = state;
  }
  firstUnknown_ = line + 1;
}

}  // namespace kavolt::editor
