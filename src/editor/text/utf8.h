// Whether bytes form valid UTF-8, and where characters begin.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavolt::editor {

bool IsValidUtf8(std::string_view bytes);

constexpr bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character whose sequence starts at `at`; a byte that starts no whole sequence stands for
// itself.
char32_t CharacterAt(std::string_view bytes, std::size_t at);

// The lead bytes from which a character can be wide: the first wide character, U+1100, starts
// with 0xE1.
constexpr unsigned char kFirstWideLead = 0xE1;

// The cells of a fixed-pitch text that a wide character takes.
inline constexpr int kWideCharacterCells = 2;

// Whether a character takes two cells of a fixed-pitch text, as the East Asian wide and
// full-width ones do (the ideographs, kana, hangul, full-width forms, the pictographs).
constexpr bool IsWideCharacter(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace kavolt::editor
