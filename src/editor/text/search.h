// Searching the text of a buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/text/text_buffer.h"

namespace kavolt::editor {

enum SearchOption : std::uint32_t {
  kMatchCase = 0x1,
  kWholeWord = 0x2,
  kSearchUp = 0x10,
};

// The start of the next occurrence from `from`. Downwards it is the first that starts at or after
// `from`; upwards the one that starts nearest before it. With wrap the search goes on from the
// other end of the text.
std::optional<TextPos> Search(const TextBuffer& buffer, std::string_view text, TextPos from,
                              std::uint32_t options, bool wrap);

}  // namespace kavolt::editor
