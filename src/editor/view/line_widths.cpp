#include "editor/view/line_widths.h"

#include <algorithm>

namespace kavolt::editor {

namespace {

int WidestOf(std::int32_t first, std::int32_t count, const LineWidths::Measure& measure) {
  int widest = 0;
  for (std::int32_t line = first; line < first + count; ++line) {
    widest = std::max(widest, measure(line));
  }
  return widest;
}

}  // namespace

void LineWidths::Fill(std::int32_t lineCount, const Measure& measure) {
  blocks_.clear();
  blocks_.reserve(static_cast<std::size_t>(lineCount / kBlockLines + 1));
  for (std::int32_t first = 0; first < lineCount; first += kBlockLines) {
    const std::int32_t lines = std::min(kBlockLines, lineCount - first);
    blocks_.push_back({lines, WidestOf(first, lines, measure)});
  }
  lineCount_ = lineCount;
  known_ = true;
  FindWidest();
}

void LineWidths::Forget() {
  known_ = false;
  blocks_.clear();
  lineCount_ = 0;
  widest_ = 0;
}

void LineWidths::FindWidest() {
  widest_ = 0;
  for (const Block& block : blocks_) widest_ = std::max(widest_, block.widest);
}

LineWidths::Place LineWidths::BlockOf(std::int32_t line) const {
  std::int32_t first = 0;
  for (std::size_t block = 0; block < blocks_.size(); ++block) {
    if (line < first + blocks_[block].lines) return {block, first};
    first += blocks_[block].lines;
  }
  return {blocks_.size(), first};
}

void LineWidths::Replace(std::int32_t first, std::int32_t last, std::int32_t lines,
                         const Measure& measure) {
  const Place from = BlockOf(first);
  const Place to = BlockOf(last);
  const std::int32_t end = to.firstLine + blocks_[to.block].lines;
  const std::int32_t count = end - from.firstLine - (last - first + 1) + lines;
  // The lines are shared out evenly, so that lines typed in one place fill a block again before
  // it splits, rather than splitting off a block of one line each time.
  const std::int32_t blocks = (count + kBlockLines - 1) / kBlockLines;
  std::vector<Block> measured;
  for (std::int32_t block = 0, start = from.firstLine; block < blocks; ++block) {
    const std::int32_t held = count / blocks + (block < count % blocks ? 1 : 0);
    measured.push_back({held, WidestOf(start, held, measure)});
    start += held;
  }
  const auto begin = blocks_.begin() + static_cast<std::ptrdiff_t>(from.block);
  blocks_.erase(begin, blocks_.begin() + static_cast<std::ptrdiff_t>(to.block) + 1);
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(from.block), measured.begin(),
                 measured.end());
  lineCount_ += lines - (last - first + 1);
}

void LineWidths::Follow(const EditHint* hint, int code, std::int32_t line, std::int32_t lineCount,
                        const Measure& measure) {
  if (!known_) return;
  if ((code & kHintOneLine) != 0 && line >= 0 && line < lineCount_) {
    // A line that grows past its block's widest is the new widest; otherwise the line may have
    // been the widest, and the block is measured again.
    const Place place = BlockOf(line);
    Block& block = blocks_[place.block];
    const int width = measure(line);
    block.widest = width >= block.widest ? width : WidestOf(place.firstLine, block.lines, measure);
    FindWidest();
    return;
  }
  if (hint == nullptr) {
    Forget();
    return;
  }
  const std::int32_t first = hint->Start().line;
  const std::int32_t span = hint->End().line - first;
  const bool insertion = hint->GetKind() == EditHint::Kind::Insertion;
  const bool fits = insertion ? first < lineCount_ : first + span < lineCount_;
  if (first < 0 || span < 0 || !fits) {
    Forget();
    return;
  }
  // An insertion turns its first line into span + 1 lines; a deletion joins span + 1 into one.
  if (insertion) {
    Replace(first, first, span + 1, measure);
  } else {
    Replace(first, first + span, 1, measure);
  }
  FindWidest();
  if (lineCount_ != lineCount) Forget();
}

}  // namespace kavolt::editor
