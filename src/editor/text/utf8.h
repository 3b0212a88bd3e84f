// Whether bytes form valid UTF-8, and where characters begin.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavolt::editor {

bool IsValidUtf8(std::string_view bytes);

constexpr bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace kavolt::editor
