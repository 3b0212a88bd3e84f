// Whether bytes form valid UTF-8, and where characters begin.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavolt::editor {

bool IsValidUtf8(std::string_view bytes);

constexpr bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The number of bytes that a character with this first byte takes in valid UTF-8, 1 for others.
constexpr int Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace kavolt::editor
