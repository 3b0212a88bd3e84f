// The layout cache of a text view: the display width of every line, and how many lines have
// each width, so that the widest line follows each change without a walk over all lines.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "editor/text/text_buffer.h"

namespace kavolt::editor {

class LineWidths {
 public:
  // The width of a line in cells, as the view measures it.
  using Measure = std::function<int(std::int32_t line)>;

  bool Known() const { return known_; }
  // Measures every line.
  void Fill(std::int32_t lineCount, const Measure& measure);
  void Forget();
  // The width of a line of a known cache, 0 for a line it does not hold.
  int Width(std::int32_t line) const;
  int Widest() const { return widest_; }
  // Keeps the widths of the lines that a change touched, from the change's own range; forgets
  // them all when the change cannot be followed.
  void Follow(const EditHint* hint, int code, std::int32_t line, std::int32_t lineCount,
              const Measure& measure);

 private:
  void Count(int width, int delta);

  std::vector<std::int32_t> widths_;
  std::map<std::int32_t, std::int32_t> counts_;  // width to number of lines, none 0
  bool known_ = false;
  int widest_ = 0;
};

}  // namespace kavolt::editor
