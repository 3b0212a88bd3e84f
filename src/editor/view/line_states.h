// The scanner's state at the end of each line, so that a line is coloured without scanning the
// text above it again. The states are known from the top down to a first unknown line, which a
// change moves up to the line it touched; scanning resumes there. Most lines end in the state
// that the line above them ends in, so the states are kept as runs of lines that end alike.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/syntax/scanner.h"
#include "editor/view/view_lines.h"

namespace kavolt::editor {

class LineStates {
 public:
  void Forget();
  // After a change from `line` on.
  void Follow(std::int32_t line, std::int32_t lineCount);
  // Scans the lines that are not known yet, through `line` (or the last line).
  void ScanThrough(std::int32_t line, const Scanner& scanner, const ViewLines& lines);
  // The state at the end of a line that ScanThrough has reached; 0 above the first line.
  std::uint32_t EndState(std::int32_t line) const;

 private:
  // The lines from `first` to the next run's first, or to the first unknown line, end in
  // `state`.
  struct Run {
    std::int32_t first;
    std::uint32_t state;
  };
  void ForgetFrom(std::int32_t line);

  std::vector<Run> runs_;
  std::int32_t firstUnknown_ = 0;  // the states from here on are unknown
};

}  // namespace kavolt::editor
