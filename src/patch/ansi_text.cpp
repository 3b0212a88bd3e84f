#include "patch/ansi_text.h"

#include "platform/code_page.h"
#include "platform/unicode.h"

namespace kavolt::patch {
namespace {

constexpr unsigned char kFirstLeadByte = 0x81;
constexpr unsigned char kLastLeadByte = 0xFE;
constexpr unsigned char kFirstTrailByte = 0x40;
constexpr unsigned char kLastTrailByte = 0xFE;
constexpr unsigned char kNoTrailByte = 0x7F;
constexpr char32_t kReplacement = U'?';
constexpr char16_t kAsciiEnd = 0x80;

std::string Encode(char32_t character) {
  return platform::EncodeCharacter(character, kListingCodePage)
      .value_or(std::string(1, static_cast<char>(kReplacement)));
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
  while (!text.empty()) {
    // The code page keeps ASCII as it is, and most of a program's texts are ASCII.
    if (text.front() < kAsciiEnd) {
      out += static_cast<char>(text.front());
      text.remove_prefix(1);
      continue;
    }
    out += Encode(platform::TakeUtf16(text));
  }
  return out;
}

std::u16string Utf16FromAnsi(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    if (static_cast<unsigned char>(text.front()) < kAsciiEnd) {
      out += static_cast<char16_t>(text.front());
      text.remove_prefix(1);
      continue;
    }
    platform::AppendUtf16(out, platform::TakeCharacter(text, kListingCodePage));
  }
  return out;
}

std::string AnsiFromUtf8(std::string_view text) {
  std::string out;
  for (const char32_t character : platform::DecodeUtf8(text)) out += Encode(character);
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  for (const char32_t character : platform::DecodeUtf8(text)) platform::AppendUtf16(out, character);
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
