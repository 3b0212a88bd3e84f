// The one reader and writer of UTF-8 and UTF-16 units, and their rule for broken input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavolt::platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Removes one character from the front of a text that is not empty. A maximal subsequence that
// starts no valid character (a stray continuation byte, a byte that never stands in UTF-8, an
// overlong form, a surrogate, a value past U+10FFFF or a sequence cut short) is removed whole and
// gives none: the byte that ends it is the first that could not continue it, and stays.
std::optional<char32_t> TakeUtf8(std::string_view& text);

// The characters of a text, each broken subsequence read as U+FFFD, one for each.
std::u32string DecodeUtf8(std::string_view text);

// The same for the formats that refuse broken text: none if there is any.
std::optional<std::u32string> DecodeUtf8Strictly(std::string_view text);

// A value that is no character, a surrogate or one past U+10FFFF, is left out.
void AppendUtf8(std::string& text, char32_t character);
std::string ToUtf8(std::u32string_view characters);

// A character past U+FFFF as its two surrogates; a value past U+10FFFF is left out.
void AppendUtf16(std::u16string& text, char32_t character);

// Removes one character from the front of a UTF-16 text that is not empty: a surrogate pair as
// one, and a surrogate without its other half as itself, as the system's conversions take it.
char32_t TakeUtf16(std::u16string_view& text);

}  // namespace kavolt::platform
