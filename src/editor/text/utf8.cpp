#include "editor/text/utf8.h"

#include <cstring>

#include "platform/unicode.h"

namespace kavolt::editor {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

// Runs of ASCII are passed eight bytes at a time: a file that is loaded is mostly those.
bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    if (bytes.size() >= sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data(), sizeof word);
      if ((word & kHighBits) == 0) {
        bytes.remove_prefix(sizeof word);
        continue;
      }
    }
    if (!platform::TakeUtf8(bytes)) return false;
  }
  return true;
}

char32_t CharacterAt(std::string_view bytes, std::size_t at) {
  std::string_view rest = bytes.substr(at);
  if (const auto character = platform::TakeUtf8(rest)) return *character;
  return static_cast<unsigned char>(bytes[at]);
}

}  // namespace kavolt::editor
