// The single- and double-byte code pages in which old files hold their text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unicode.h"  // ToUtf8, for the code pages' texts

namespace kavolt::platform {

inline constexpr int kSystemCodePage = 1252;

// Fonts name their code page by a character set. These three sets name none of their own.
inline constexpr std::uint8_t kAnsiCharset = 0;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kSymbolCharset = 2;

// The system code page for a character set that has none.
int CharsetToCodePage(std::uint8_t charset);
std::uint8_t CodePageToCharset(int codePage);
bool IsDoubleByteCharset(std::uint8_t charset);

// Removes the one or two bytes of a character from a text that is not empty. A byte that the code
// page does not define stands for the character of the same number.
char32_t TakeCharacter(std::string_view& text, int codePage);

// None if the code page lacks the character.
std::optional<std::string> EncodeCharacter(char32_t character, int codePage);

// The first code page that has every character of the text, or 0.
int DetectCodePage(std::u32string_view text);

// None if the text is not UTF-8 or the code page lacks one of its characters.
std::optional<std::string> FromUtf8(std::string_view text, int codePage);

}  // namespace kavolt::platform
