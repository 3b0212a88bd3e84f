#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace kavolt::platform {
namespace {

struct CodePage {
  std::uint8_t charset;
  int number;
  bool doubleByte;
};

// Thai has single bytes, but fonts treat it like the scripts of East Asia.
constexpr CodePage kCodePages[] = {
    {0, 1252, false},   {238, 1250, false}, {204, 1251, false}, {161, 1253, false},
    {162, 1254, false}, {177, 1255, false}, {178, 1256, false}, {186, 1257, false},
    {163, 1258, false}, {222, 874, true},   {128, 932, true},   {134, 936, true},
    {129, 949, true},   {136, 950, true},   {130, 1361, true},
};

const CodePage& FindCodePage(auto CodePage::*key, int value) {
  const CodePage* found = std::ranges::find(kCodePages, value, key);
  return found == std::end(kCodePages) ? kCodePages[0] : *found;
}

constexpr const char* kUnicode =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
constexpr char32_t kAsciiEnd = 0x80;

// Converts one character at a time.
class Converter {
 public:
  Converter(const std::string& from, const std::string& to)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }

  std::optional<std::string> Convert(std::string_view input) {
    if (!IsOpen()) return std::nullopt;
    char buffer[32];
    char* in = const_cast<char*>(input.data());
    char* out = buffer;
    std::size_t inLeft = input.size();
    std::size_t outLeft = sizeof buffer;
    const bool exact = iconv(handle_, &in, &inLeft, &out, &outLeft) == 0;
    iconv(handle_, nullptr, nullptr, &out, &outLeft);  // Some wait for an accent to follow.
    if (!exact || out == buffer) return std::nullopt;
    return std::string(buffer, out);
  }

 private:
  bool IsOpen() const { return reinterpret_cast<std::intptr_t>(handle_) != -1; }

  iconv_t handle_;
};

struct Converters {
  explicit Converters(const std::string& name) : decoder(name, kUnicode), encoder(kUnicode, name) {}

  Converter decoder;
  Converter encoder;
};

Converters& ConvertersOf(int codePage) {
  thread_local std::map<int, Converters> open;
  if (const auto found = open.find(codePage); found != open.end()) return found->second;
  const std::string name = "CP" + std::to_string(codePage);
  return open.try_emplace(codePage, name).first->second;
}

}  // namespace

int CharsetToCodePage(std::uint8_t charset) {
  return FindCodePage(&CodePage::charset, charset).number;
}

std::uint8_t CodePageToCharset(int codePage) {
  return FindCodePage(&CodePage::number, codePage).charset;
}

bool IsDoubleByteCharset(std::uint8_t charset) {
  return FindCodePage(&CodePage::charset, charset).doubleByte;
}

char32_t TakeCharacter(std::string_view& text, int codePage) {
  char32_t character = static_cast<std::uint8_t>(text.front());
  std::size_t used = 1;
  for (std::size_t length = 1; character >= kAsciiEnd && length <= 2; ++length) {
    if (const auto decoded = ConvertersOf(codePage).decoder.Convert(text.substr(0, length))) {
      std::memcpy(&character, decoded->data(), sizeof character);
      used = length;
      break;
    }
  }
  text.remove_prefix(used);
  return character;
}

std::optional<std::string> EncodeCharacter(char32_t character, int codePage) {
  if (character < kAsciiEnd) return std::string(1, static_cast<char>(character));
  return ConvertersOf(codePage).encoder.Convert(
      {reinterpret_cast<const char*>(&character), sizeof character});
}

int DetectCodePage(std::u32string_view text) {
  for (const CodePage& page : kCodePages) {
    const auto isKnown = [&](char32_t c) { return EncodeCharacter(c, page.number).has_value(); };
    if (std::ranges::all_of(text, isKnown)) return page.number;
  }
  return 0;
}

std::optional<std::string> FromUtf8(std::string_view text, int codePage) {
  std::string bytes;
  while (!text.empty()) {
    const std::optional<char32_t> character = TakeUtf8(text);
    if (!character) return std::nullopt;
    const auto encoded = EncodeCharacter(*character, codePage);
    if (!encoded) return std::nullopt;
    bytes += *encoded;
  }
  return bytes;
}

}  // namespace kavolt::platform
