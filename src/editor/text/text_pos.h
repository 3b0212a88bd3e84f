// A place in a text: a byte column within a line, then the line, both counted from 0.
#pragma once

#include <compare>
#include <cstdint>

namespace kavolt::editor {

struct TextPos {
  std::int32_t column = 0;
  std::int32_t line = 0;

  friend bool operator==(const TextPos&, const TextPos&) = default;
  friend std::strong_ordering operator<=>(const TextPos& a, const TextPos& b) {
    if (a.line != b.line) return a.line <=> b.line;
    return a.column <=> b.column;
  }
};

// An ordered range of text: start is not after end.
struct TextRange {
  TextPos start;
  TextPos end;

  friend bool operator==(const TextRange&, const TextRange&) = default;
  bool IsEmpty() const { return start == end; }
  // At or after the start and before the end.
  bool Contains(TextPos p) const { return start <= p && p < end; }
};

}  // namespace kavolt::editor
