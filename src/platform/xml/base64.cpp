#include "platform/xml/base64.h"

#include <array>

#include "platform/text.h"

namespace kavolt::platform::xml {
namespace {

constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr int kDigitBits = 6;

// -1 for what is no digit.
constexpr auto kDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < kDigits.size(); ++i) values[kDigits[i]] = static_cast<std::int8_t>(i);
  return values;
}();

}  // namespace

std::string EncodeBase64(Bytes bytes) {
  std::string text((bytes.size() + 2) / 3 * 4, kPadding);
  auto out = text.begin();
  std::uint32_t bits = 0;
  int pending = 0;
  for (const std::uint8_t byte : bytes) {
    bits = bits << 8 | byte;
    for (pending += 8; pending >= kDigitBits; pending -= kDigitBits) {
      *out++ = kDigits[(bits >> (pending - kDigitBits)) % kDigits.size()];
    }
  }
  if (pending > 0) *out = kDigits[(bits << (kDigitBits - pending)) % kDigits.size()];
  return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int pending = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    if (const int value = kDigitValues[static_cast<std::uint8_t>(c)]; value >= 0 && padding == 0) {
      bits = bits << kDigitBits | value;
      pending += kDigitBits;
      if (pending >= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> (pending -= 8)));
    } else if (c == kPadding) {
      ++padding;
    } else if (!IsBlank(c)) {
      return std::nullopt;
    }
  }
  // Each padding character stands for two bits that were left over.
  if (padding > 2 || padding * 2 != static_cast<std::size_t>(pending)) return std::nullopt;
  return bytes;
}

}  // namespace kavolt::platform::xml
