#include "platform/unicode.h"

#include <cstdint>

namespace kavolt::platform {
namespace {

constexpr char32_t kAsciiEnd = 0x80;
constexpr char32_t kTwoByteEnd = 0x800;
constexpr char32_t kBasicPlaneEnd = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;
constexpr char32_t kSurrogateBits = 0x3FF;
constexpr int kSurrogateShift = 10;

constexpr int kContinuationShift = 6;
constexpr unsigned char kContinuationMark = 0x80;
constexpr unsigned char kContinuationBits = 0x3F;
constexpr unsigned char kLowestContinuation = 0x80;
constexpr unsigned char kHighestContinuation = 0xBF;

// What a first byte begins: the length of its sequence (1 for ASCII, 0 for a byte that begins
// none) and the range of the byte after it, which is narrower where that byte alone tells an
// overlong form, a surrogate or a value past U+10FFFF.
struct Lead {
  int length;
  unsigned char lowest = kLowestContinuation;
  unsigned char highest = kHighestContinuation;
};

constexpr Lead LeadOf(unsigned char byte) {
  if (byte < kAsciiEnd) return {1};
  if (byte < 0xC2) return {0};  // a continuation byte, or the start of an overlong pair
  if (byte < 0xE0) return {2};
  if (byte == 0xE0) return {3, 0xA0};
  if (byte == 0xED) return {3, kLowestContinuation, 0x9F};
  if (byte < 0xF0) return {3};
  if (byte == 0xF0) return {4, 0x90};
  if (byte < 0xF4) return {4};
  if (byte == 0xF4) return {4, kLowestContinuation, 0x8F};
  return {0};
}

constexpr bool IsSurrogate(char32_t character) {
  return character >= kHighSurrogate && character < kSurrogateEnd;
}

// The first byte of a sequence of `length` bytes marks its length with as many high bits.
constexpr char LeadByte(char32_t character, int length) {
  constexpr unsigned kByte = 0xFF;
  const unsigned marks = (kByte << (8 - length)) & kByte;
  return static_cast<char>(marks | character >> (kContinuationShift * (length - 1)));
}

constexpr char ContinuationByte(char32_t character, int index) {
  return static_cast<char>(kContinuationMark |
                           (character >> (kContinuationShift * index) & kContinuationBits));
}

}  // namespace

std::optional<char32_t> TakeUtf8(std::string_view& text) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byteAt(0);
  const Lead lead = LeadOf(first);
  if (lead.length <= 1) {
    text.remove_prefix(1);
    if (lead.length == 0) return std::nullopt;
    return first;
  }
  char32_t character = first & (0x7F >> lead.length);
  std::size_t used = 1;
  for (; used < static_cast<std::size_t>(lead.length) && used < text.size(); ++used) {
    const unsigned char next = byteAt(used);
    const bool second = used == 1;
    if (next < (second ? lead.lowest : kLowestContinuation) ||
        next > (second ? lead.highest : kHighestContinuation)) {
      break;
    }
    character = character << kContinuationShift | (next & kContinuationBits);
  }
  text.remove_prefix(used);
  if (used < static_cast<std::size_t>(lead.length)) return std::nullopt;
  return character;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  while (!text.empty()) characters += TakeUtf8(text).value_or(kReplacementCharacter);
  return characters;
}

std::optional<std::u32string> DecodeUtf8Strictly(std::string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  while (!text.empty()) {
    const std::optional<char32_t> character = TakeUtf8(text);
    if (!character) return std::nullopt;
    characters += *character;
  }
  return characters;
}

void AppendUtf8(std::string& text, char32_t character) {
  if (character < kAsciiEnd) {
    text += static_cast<char>(character);
    return;
  }
  if (IsSurrogate(character) || character > kLastCharacter) return;
  const int length = character < kTwoByteEnd ? 2 : character < kBasicPlaneEnd ? 3 : 4;
  text += LeadByte(character, length);
  for (int index = length - 2; index >= 0; --index) text += ContinuationByte(character, index);
}

std::string ToUtf8(std::u32string_view characters) {
  std::string text;
  text.reserve(characters.size());
  for (const char32_t character : characters) AppendUtf8(text, character);
  return text;
}

void AppendUtf16(std::u16string& text, char32_t character) {
  if (character < kBasicPlaneEnd) {
    text += static_cast<char16_t>(character);
  } else if (character <= kLastCharacter) {
    const char32_t offset = character - kBasicPlaneEnd;
    text += static_cast<char16_t>(kHighSurrogate + (offset >> kSurrogateShift));
    text += static_cast<char16_t>(kLowSurrogate + (offset & kSurrogateBits));
  }
}

char32_t TakeUtf16(std::u16string_view& text) {
  const char32_t first = text.front();
  text.remove_prefix(1);
  const bool high = first >= kHighSurrogate && first < kLowSurrogate;
  if (!high || text.empty() || text.front() < kLowSurrogate || text.front() >= kSurrogateEnd) {
    return first;
  }
  const char32_t second = text.front();
  text.remove_prefix(1);
  return kBasicPlaneEnd + ((first - kHighSurrogate) << kSurrogateShift) + (second - kLowSurrogate);
}

}  // namespace kavolt::platform
