// The bounds of a Scrivel word, which may be a text variable (%A), a member path (stat.ds.mean)
// or a text member (zave.func$): what a value tip asks the value of.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavolt::editor {

struct WordBounds {
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// The word around the column of the line; empty bounds where none lies there. Double-byte
// characters are not split.
WordBounds ScriptWordAt(std::string_view line, std::int32_t column);

}  // namespace kavolt::editor
