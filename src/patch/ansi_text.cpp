#include "patch/ansi_text.h"

#include "platform/code_page.h"

namespace kavolt::patch {
namespace {

constexpr unsigned char kFirstLeadByte = 0x81;
constexpr unsigned char kLastLeadByte = 0xFE;
constexpr unsigned char kFirstTrailByte = 0x40;
constexpr unsigned char kLastTrailByte = 0xFE;
constexpr unsigned char kNoTrailByte = 0x7F;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;
constexpr char32_t kSupplementaryStart = 0x10000;
constexpr char32_t kReplacement = U'?';

void AppendUtf16(std::u16string& out, char32_t character) {
  if (character < kSupplementaryStart) {
    out += static_cast<char16_t>(character);
    return;
  }
  const char32_t offset = character - kSupplementaryStart;
  out += static_cast<char16_t>(kSurrogateFirst + (offset >> 10));
  out += static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF));
}

std::string Encode(char32_t character) {
  return platform::EncodeCharacter(character, kListingCodePage)
      .value_or(std::string(1, static_cast<char>(kReplacement)));
}

// Removes one character from a UTF-8 text; a broken sequence gives its first byte.
char32_t TakeUtf8(std::string_view& text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length == 1 || text.size() < length) {
    text.remove_prefix(1);
    return lead;
  }
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) character = (character << 6) | (byte(i) & 0x3F);
  text.remove_prefix(length);
  return character;
}

}  // namespace

std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < kFirstLeadByte || lead > kLastLeadByte || text.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(text[1]);
  return trail >= kFirstTrailByte && trail <= kLastTrailByte && trail != kNoTrailByte ? 2 : 1;
}

std::string AnsiFromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t character = text[i];
    if (character < 0x80) {
      out += static_cast<char>(character);
      continue;
    }
    const bool high = character >= kSurrogateFirst && character < kLowSurrogateFirst;
    if (high && i + 1 < text.size() && text[i + 1] >= kLowSurrogateFirst &&
        text[i + 1] < kSurrogateEnd) {
      character = kSupplementaryStart + ((character - kSurrogateFirst) << 10) +
                  (text[++i] - kLowSurrogateFirst);
    }
    out += Encode(character);
  }
  return out;
}

std::u16string Utf16FromAnsi(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    if (static_cast<unsigned char>(text.front()) < 0x80) {
      out += static_cast<char16_t>(text.front());
      text.remove_prefix(1);
      continue;
    }
    AppendUtf16(out, platform::TakeCharacter(text, kListingCodePage));
  }
  return out;
}

std::string AnsiFromUtf8(std::string_view text) {
  std::string out;
  while (!text.empty()) out += Encode(TakeUtf8(text));
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  while (!text.empty()) AppendUtf16(out, TakeUtf8(text));
  return out;
}

}  // namespace kavolt::patch

namespace kavolt::patch {

std::string Utf8FromAnsi(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += platform::TakeCharacter(text, kListingCodePage);
  return platform::ToUtf8(characters);
}

}  // namespace kavolt::patch
