// The widest line of a text view, which its horizontal scrolling reaches to. It is kept as the
// widest line of each block of lines, so that a change measures again only the lines of the
// blocks that it touched, and the cache costs a pair of words a block rather than a word a line.
// The width of one line is measured when it is asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editor/text/text_buffer.h"

namespace kavolt::editor {

class LineWidths {
 public:
  // The width of a line in cells, as the view measures it.
  using Measure = std::function<int(std::int32_t line)>;
  // The most lines that one block holds.
  static constexpr std::int32_t kBlockLines = 256;

  bool Known() const { return known_; }
  // Measures every line.
  void Fill(std::int32_t lineCount, const Measure& measure);
  void Forget();
  int Widest() const { return widest_; }
  // Follows a change from the change's own range, measuring the lines of the blocks it touched;
  // forgets everything when the change cannot be followed.
  void Follow(const EditHint* hint, int code, std::int32_t line, std::int32_t lineCount,
              const Measure& measure);

 private:
  struct Block {
    std::int32_t lines;
    std::int32_t widest;
  };
  struct Place {
    std::size_t block;
    std::int32_t firstLine;  // the block's first line
  };
  Place BlockOf(std::int32_t line) const;
  // The blocks that held the lines from `first` to `last` hold, after the change, `lines` lines
  // in their place.
  void Replace(std::int32_t first, std::int32_t last, std::int32_t lines, const Measure& measure);
  void FindWidest();

  std::vector<Block> blocks_;
  std::int32_t lineCount_ = 0;
  bool known_ = false;
  int widest_ = 0;
};

}  // namespace kavolt::editor
