// What splits a line into coloured runs. A scanner takes the state at the end of the line above and
// gives the state at the end of this one, so that comments and continued lines carry over.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kavolt::editor {

// Token classes, which are also indices into the colour table.
enum TokenClass : std::int32_t {
  kPlainClass = 2,
  kKeywordClass = 6,
  kCommentClass = 7,
  kNumberClass = 8,
  kFurtherClassA = 9,
  kStringClass = 10,
  kMemberClass = 11,
  kUnknownNameClass = 12,
  kHostKindClass = 13,
  kSectionClass = 14,
};

// A run lasts from its start column to the next run's start, or to the end of the line.
struct Run {
  std::int32_t start;
  std::int32_t tokenClass;
  friend bool operator==(const Run&, const Run&) = default;
};

// Appends a run unless it would start before the last one or outside the line.
bool AddRun(std::vector<Run>* runs, std::int32_t start, std::int32_t lineLength,
            std::int32_t tokenClass);

class Scanner {
 public:
  virtual ~Scanner() = default;
  // Without a run list only the state is computed, and no word is classed.
  virtual std::uint32_t ScanLine(std::uint32_t state, std::string_view line,
                                 std::vector<Run>* runs) const = 0;
};

}  // namespace kavolt::editor
