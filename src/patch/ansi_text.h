// Texts of the patcher's listings and packs are bytes of code page 936; resources of PE files hold
// UTF-16 and the patcher's own texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kavolt::patch {

inline constexpr int kListingCodePage = 936;

// The length of the character at the front of a code-page-936 text: 2 for a lead byte followed
// by a byte that can follow it, else 1.
std::size_t CharacterLength(std::string_view text);

// A character that the code page lacks becomes "?", as the system's conversion does; so does each
// broken subsequence of a UTF-8 text.
std::string AnsiFromUtf16(std::u16string_view text);
std::u16string Utf16FromAnsi(std::string_view text);
std::string AnsiFromUtf8(std::string_view text);
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromAnsi(std::string_view text);

}  // namespace kavolt::patch
