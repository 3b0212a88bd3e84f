// Plain text helpers. Case and blanks are those of ASCII, whatever the locale.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::platform {

constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char ToUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

int CompareNoCase(std::string_view a, std::string_view b);

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

// A map whose keys are names, which match without regard to case.
template <class T>
using NameMap = std::map<std::string, T, LessNoCase>;

std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

// The text without the double quotes that enclose it, if any do.
std::string_view Unquote(std::string_view text);

// Empty pieces are kept, so n separators give n + 1 pieces.
std::vector<std::string_view> Split(std::string_view text, char separator);

// A C string that may be null.
constexpr std::string_view ViewOf(const char* text) { return text == nullptr ? "" : text; }

// Copies as much as fits and terminates it. False if the text was cut.
bool CopyText(std::string_view text, std::span<char> buffer);

// The same for a buffer that came without a size, which holds abi::kTextCapacity characters.
bool CopyToTextBuffer(std::string_view text, char* buffer);

// The integer that the whole text spells, in the given base: no blanks, no plus sign, nothing
// after the digits. Nothing when the text is no such integer or the integer does not fit in T;
// the caller says what that means.
template <std::integral T>
std::optional<T> ParseInteger(std::string_view text, int base = 10) {
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value, base);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace kavolt::platform
