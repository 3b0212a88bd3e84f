#include "editor/text/utf8.h"

#include <cstring>

namespace kavolt::editor {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The length of the valid sequence at the start of the bytes, or 0.
std::size_t SequenceAt(const unsigned char* p, std::size_t left) {
  const unsigned char lead = p[0];
  const int length = Utf8SequenceLength(lead);
  if (length == 1 || static_cast<std::size_t>(length) > left) return 0;
  for (int i = 1; i < length; ++i) {
    if (!IsContinuationByte(p[i])) return 0;
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  if (lead == 0xE0 && p[1] < 0xA0) return 0;
  if (lead == 0xED && p[1] > 0x9F) return 0;
  if (lead == 0xF0 && p[1] < 0x90) return 0;
  if (lead == 0xF4 && p[1] > 0x8F) return 0;
  return static_cast<std::size_t>(length);
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    if (left >= sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if ((word & kHighBits) == 0) {
        p += sizeof word;
        left -= sizeof word;
        continue;
      }
    }
    if (*p < 0x80) {
      ++p;
      --left;
      continue;
    }
    const std::size_t length = SequenceAt(p, left);
    if (length == 0) return false;
    p += length;
    left -= length;
  }
  return true;
}

char32_t CharacterAt(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  const std::size_t length = SequenceAt(p, bytes.size() - at);
  if (length == 0) return p[0];
  constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t character = p[0] & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) character = (character << 6) | (p[i] & 0x3F);
  return character;
}

}  // namespace kavolt::editor
