// Sizes, colours and pictures may instead name a data column at an offset from the current one.
#pragma once

#include <cstdint>
#include <string>

#include "controls/export.h"

namespace kavolt::controls {

inline constexpr int kColumnOffsetCount = 25;  // offsets 0 to 24
// Values from this base upwards name column offsets.
inline constexpr int kColumnOffsetBase = 100;

PROPCTRLS_API int FormatColumnOffset(std::string& text, int offset);
// 1 when the text, blanks round it aside, is such a text; 0 leaves `offset` alone.
PROPCTRLS_API int ParseColumnOffset(int& offset, const char* text);

}  // namespace kavolt::controls
