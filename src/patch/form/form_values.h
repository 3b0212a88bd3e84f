// What the two directions of the form converter share: the object prefix, the limits, and the
// numbers whose bytes the stream keeps.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace kavolt::patch::form {

// A byte of 0xF0 | flags may stand before an object's class name.
inline constexpr std::uint8_t kPrefixMark = 0xF0;
enum ObjectFlag : std::uint8_t { kInherited = 1, kChildPosition = 2, kInline = 4 };

// No window nests objects or values this deep; a stream that does is refused rather than
// followed down the stack.
inline constexpr int kMaxDepth = 64;

// The ten bytes of an extended value are the x87 format, which long double is here.
static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10);
inline constexpr std::size_t kExtendedSize = 10;

// A currency value is a count of ten-thousandths.
inline constexpr std::int64_t kCurrencyScale = 10000;
inline constexpr int kCurrencyDecimals = 4;

// The keywords that open an object, by its flags.
inline std::string_view ObjectKeyword(std::uint8_t flags) {
  if (flags & kInherited) return "inherited";
  if (flags & kInline) return "inline";
  return "object";
}

inline bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// A name of an object, class, property or identifier value: dotted parts that are identifiers.
inline bool IsDottedName(std::string_view name) {
  bool partStart = true;
  for (char c : name) {
    if (c == '.' && !partStart) {
      partStart = true;
    } else if (partStart ? IsNameStart(c) : IsNameChar(c)) {
      partStart = false;
    } else {
      return false;
    }
  }
  return !partStart;
}

inline bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Words that open or close an object where a property's name would stand.
inline bool IsStructureWord(std::string_view word) {
  for (std::string_view keyword : {"object", "inherited", "inline", "end"})
    if (SameWord(word, keyword)) return true;
  return false;
}

// Words that the text reads as values of their own rather than as identifiers.
inline bool IsConstantWord(std::string_view word) {
  for (std::string_view keyword : {"True", "False", "nil", "Null"})
    if (SameWord(word, keyword)) return true;
  return false;
}

}  // namespace kavolt::patch::form
