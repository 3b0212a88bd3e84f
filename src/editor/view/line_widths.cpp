#include "editor/view/line_widths.h"

#include <algorithm>

namespace kavolt::editor {

// The counts of the widths are gathered in a plain histogram first: the lines of a file have few
// widths, and a look-up in the ordered counts for every line would cost more than measuring it.
void LineWidths::Fill(std::int32_t lineCount, const Measure& measure) {
  widths_.assign(lineCount, 0);
  std::int32_t widest = 0;
  for (std::int32_t line = 0; line < lineCount; ++line) {
    widths_[line] = measure(line);
    widest = std::max(widest, widths_[line]);
  }
  std::vector<std::int32_t> histogram(static_cast<std::size_t>(widest) + 1, 0);
  for (const std::int32_t width : widths_) ++histogram[width];
  counts_.clear();
  for (std::int32_t width = 0; width <= widest; ++width) {
    if (histogram[width] > 0) counts_.emplace_hint(counts_.end(), width, histogram[width]);
  }
  widest_ = widest;
  known_ = true;
}

void LineWidths::Forget() {
  known_ = false;
  widths_.clear();
  counts_.clear();
  widest_ = 0;
}

int LineWidths::Width(std::int32_t line) const {
  return line >= 0 && line < static_cast<std::int32_t>(widths_.size()) ? widths_[line] : 0;
}

// The counts are kept by width, not in a table as long as the widest line: a line of millions
// of cells must cost neither a table of that size nor a walk down it when it shrinks.
void LineWidths::Count(int width, int delta) {
  const auto count = counts_.find(width);
  const std::int32_t now = (count != counts_.end() ? count->second : 0) + delta;
  if (now > 0) {
    counts_[width] = now;
  } else if (count != counts_.end()) {
    counts_.erase(count);
  }
  widest_ = counts_.empty() ? 0 : counts_.rbegin()->first;
}

void LineWidths::Follow(const EditHint* hint, int code, std::int32_t line, std::int32_t lineCount,
                        const Measure& measure) {
  if (!known_) return;
  if ((code & kHintOneLine) != 0 && line >= 0 && line < static_cast<std::int32_t>(widths_.size())) {
    Count(widths_[line], -1);
    widths_[line] = measure(line);
    Count(widths_[line], 1);
    return;
  }
  if (hint == nullptr) {
    Forget();
    return;
  }
  const std::int32_t first = hint->Start().line;
  const std::int32_t span = hint->End().line - first;
  const auto held = static_cast<std::int32_t>(widths_.size());
  const bool fits =
      hint->GetKind() == EditHint::Kind::Insertion ? first < held : first + span < held;
  if (first < 0 || span < 0 || !fits) {
    Forget();
    return;
  }
  if (hint->GetKind() == EditHint::Kind::Insertion) {
    Count(widths_[first], -1);
    widths_.insert(widths_.begin() + first + 1, span, 0);
    for (std::int32_t l = first; l <= first + span; ++l) {
      widths_[l] = measure(l);
      Count(widths_[l], 1);
    }
  } else {
    for (std::int32_t l = first; l <= first + span; ++l) Count(widths_[l], -1);
    widths_.erase(widths_.begin() + first + 1, widths_.begin() + first + span + 1);
    widths_[first] = measure(first);
    Count(widths_[first], 1);
  }
  if (static_cast<std::int32_t>(widths_.size()) != lineCount) Forget();
}

}  // namespace kavolt::editor
