#include "platform/unicode.h"

#include <gtest/gtest.h>

namespace kavolt::platform {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

// The expected characters are those of the common practice that replaces each maximal
// subsequence which starts no character, as Python's "replace" and the browsers decode.
TEST(Utf8, ReplacesEachMaximalBrokenSubsequenceOnce) {
  const struct {
    std::string_view bytes;
    std::u32string characters;
  } cases[] = {
      {"a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       {U'a', kBad, kBad, kBad, U'b', kBad, U'c', kBad, kBad, U'd'}},
      {"\xC0\xAF", {kBad, kBad}},                      // overlong "/"
      {"\xE0\x80\xAF", {kBad, kBad, kBad}},            // overlong, three bytes
      {"\xED\xA0\x80", {kBad, kBad, kBad}},            // a surrogate
      {"\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},  // past U+10FFFF
      {"\xF5\x80", {kBad, kBad}},                      // a byte that never stands in UTF-8
      {"\xE2\x82", {kBad}},                            // cut short at the end
      {"\xE2(\xA1", {kBad, U'(', kBad}},               // a stray byte swallows nothing
      {"\xC2\x7F", {kBad, 0x7F}},
      {"\xFF", {kBad}},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0xFFFF, 0x10FFFF}},
      {std::string_view("\0", 1), {0}},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(DecodeUtf8(each.bytes), each.characters) << each.bytes;
    const bool broken = each.characters.find(kBad) != std::u32string::npos;
    EXPECT_EQ(DecodeUtf8Strictly(each.bytes).has_value(), !broken) << each.bytes;
    if (!broken) {
      EXPECT_EQ(ToUtf8(each.characters), each.bytes);
    }
  }
}

// Every character written is read back, and every value that is no character is left out.
TEST(Utf8, WritesEveryCharacterAndNothingElse) {
  std::u32string characters;
  for (char32_t c = 0; c <= 0x110100; c += c < 0x30000 ? 1 : 0x101) characters += c;
  const std::string text = ToUtf8(characters);
  std::u32string expected;
  for (const char32_t c : characters) {
    if ((c < 0xD800 || c > 0xDFFF) && c <= 0x10FFFF) expected += c;
  }
  EXPECT_EQ(DecodeUtf8Strictly(text), expected);
}

TEST(Utf16, PairsSurrogatesBothWays) {
  const struct {
    char32_t character;
    std::u16string units;
  } cases[] = {
      {U'A', u"A"},
      {0xFFFD, u"\xFFFD"},
      {0x10000, {0xD800, 0xDC00}},
      {0x1F600, {0xD83D, 0xDE00}},
      {0x10FFFF, {0xDBFF, 0xDFFF}},
      {0xDC00, {0xDC00}},  // a lone half stays as it is
  };
  for (const auto& each : cases) {
    std::u16string units;
    AppendUtf16(units, each.character);
    EXPECT_EQ(units, each.units);
    std::u16string_view rest = units;
    EXPECT_EQ(TakeUtf16(rest), each.character);
    EXPECT_TRUE(rest.empty());
  }
  std::u16string past;
  AppendUtf16(past, 0x110000);
  EXPECT_TRUE(past.empty());
  std::u16string_view lone = u"\xD800x";
  EXPECT_EQ(TakeUtf16(lone), 0xD800u);
  EXPECT_EQ(lone, u"x");
}

}  // namespace
}  // namespace kavolt::platform
