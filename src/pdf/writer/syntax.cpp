#include "pdf/writer/syntax.h"

#include <fmt/core.h>

#include <limits>

#include "coreutil/number_text.h"

namespace kavolt::pdf {
namespace {

bool IsPrintable(std::uint8_t byte) { return byte >= ' ' && byte <= '~'; }

}  // namespace

std::string FormatReal(double value, int decimals) {
  constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
  value = std::isnan(value) ? 0 : std::clamp(value, -kLimit, kLimit);
  if (value == std::trunc(value)) return std::to_string(static_cast<std::int32_t>(value));
  std::string text = coreutil::FormatNumber(value, '.' + std::to_string(decimals));
  if (text.find('.') != text.npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
  }
  return text;
}

int SignificantDecimals(double value) {
  constexpr int kDigits = 6;
  if (!std::isnormal(value)) return 0;
  return std::max(kDigits - 1 - static_cast<int>(std::floor(std::log10(std::abs(value)))), 0);
}

std::string FormatRect(const gfx::Rect& rect) {
  return fmt::format("[{} {} {} {}]", FormatReal(rect.from.x), FormatReal(rect.from.y),
                     FormatReal(rect.to.x), FormatReal(rect.to.y));
}

std::string EscapeName(std::string_view name) {
  constexpr std::string_view kReserved = " #%()/<>[]{}";
  std::string escaped;
  for (const char byte : name) {
    if (IsPrintable(byte) && kReserved.find(byte) == kReserved.npos) {
      escaped += byte;
    } else {
      escaped += fmt::format("#{:02X}", static_cast<std::uint8_t>(byte));
    }
  }
  return escaped;
}

std::string EscapeByte(char byte) {
  if (!IsPrintable(byte)) return fmt::format("\\{:03o}", static_cast<std::uint8_t>(byte));
  if (byte == '(' || byte == ')' || byte == '\\') return {'\\', byte};
  return {byte};
}

std::string HexText(std::string_view bytes) {
  constexpr std::size_t kBytesPerLine = 38;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text += fmt::format("{:02X}", static_cast<std::uint8_t>(bytes[i]));
    if ((i > 0 && i % kBytesPerLine == 0) || i + 1 == bytes.size()) text += '\n';
  }
  return text;
}

void AppendWrapped(std::string& text, std::string_view item, std::size_t limit) {
  text += item;
  if (text.size() - (text.rfind('\n') + 1) > limit) text += '\n';
}

}  // namespace kavolt::pdf
