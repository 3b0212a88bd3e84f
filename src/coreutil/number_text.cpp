#include "coreutil/number_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "abi/missing.h"
#include "platform/integers.h"
#include "platform/text.h"

namespace kavolt::coreutil {
namespace {

constexpr int kMaxDigits = 17;

// from_chars does not say at which end a number left the range.
double ReadOutOfRange(const std::string& text) {
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(text.c_str(), nullptr, plain);
}

// A decimal whose digits without leading zeros fit an integer of kExactDigits digits, and whose
// exponent lies within the powers of ten that a double holds exactly, is a product or quotient of
// two exact doubles: one rounding, the same as from_chars makes.
constexpr int kSignificantDigits = 19;
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// An exponent with more digits than this is left to from_chars.
constexpr int kExponentDigits = 4;
constexpr int kBase = 10;

struct ShortDecimal {
  const char* end;
  double value;
};

bool IsDigitAt(const char* at, const char* last) { return at != last && platform::IsDigit(*at); }

// Reads the unsigned decimal at `first` when it is exact as above, as from_chars would; none when
// it is not, or is no number, which from_chars then judges.
std::optional<ShortDecimal> ReadShortDecimal(const char* first, const char* last) {
  std::uint64_t mantissa = 0;
  int digits = 0;
  int exponent = 0;
  bool seen = false;
  const char* at = first;
  // Adds a digit to the mantissa; false when the mantissa would hold more than it can.
  const auto take = [&](char c, int shift) {
    seen = true;
    if (mantissa == 0 && c == '0') return exponent += shift, true;
    if (++digits > kSignificantDigits) return false;
    mantissa = mantissa * kBase + static_cast<unsigned>(c - '0');
    exponent += shift;
    return true;
  };
  for (; IsDigitAt(at, last); ++at) {
    if (!take(*at, 0)) return std::nullopt;
  }
  if (at != last && *at == '.') {
    for (++at; IsDigitAt(at, last); ++at) {
      if (!take(*at, -1)) return std::nullopt;
    }
  }
  if (!seen) return std::nullopt;
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* digit = at + 1;
    const bool isNegative = digit != last && *digit == '-';
    if (digit != last && (*digit == '-' || *digit == '+')) ++digit;
    if (IsDigitAt(digit, last)) {  // else the number ends before the letter
      int power = 0;
      for (int count = 0; IsDigitAt(digit, last); ++digit) {
        if (++count > kExponentDigits) return std::nullopt;
        power = power * kBase + (*digit - '0');
      }
      exponent += isNegative ? -power : power;
      at = digit;
    }
  }
  if (mantissa == 0) return ShortDecimal{at, 0.0};
  const int largest = static_cast<int>(kExactPowers.size()) - 1;
  if (mantissa > kExactMantissa || exponent < -largest || exponent > largest) return std::nullopt;
  const auto value = static_cast<double>(mantissa);
  return ShortDecimal{
      at, exponent < 0 ? value / kExactPowers[-exponent] : value * kExactPowers[exponent]};
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
  if (IsMissing(value)) return std::string(kMissingText);
  const int digits =
      format.empty() ? 0 : std::clamp(LeadingInteger(format.substr(1)), 0, kMaxDigits);
  if (format.starts_with('.')) return fmt::format("{:.{}f}", value, digits);
  return digits > 0 ? fmt::format("{:.{}g}", value, digits) : fmt::format("{}", value);
}

std::optional<double> TakeNumber(std::string_view& text) {
  const bool negative = text.starts_with('-');
  const char* first = text.data() + (negative || text.starts_with('+'));
  const char* last = text.data() + text.size();
  if (first == last || !(platform::IsDigit(*first) || *first == '.')) return std::nullopt;

  if (const auto exact = ReadShortDecimal(first, last)) {
    text = {exact->end, last};
    return negative ? -exact->value : exact->value;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::invalid_argument) return std::nullopt;
  if (error == std::errc::result_out_of_range) value = ReadOutOfRange({first, end});
  text = {end, last};
  return negative ? -value : value;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = platform::Trim(text);
  const auto value = TakeNumber(text);
  return text.empty() ? value : std::nullopt;
}

std::optional<std::string> BeyondDoubles(std::string_view text) {
  text = platform::Trim(text);
  const std::optional<double> number = ParseNumber(text);
  if (!number || std::isfinite(*number)) return std::nullopt;
  return "\"" + std::string(text) + "\" is beyond the range of doubles (at most about 1.8e308).";
}

double LeadingNumber(std::string_view text) {
  text = platform::TrimLeft(text);
  return TakeNumber(text).value_or(0);
}

std::int32_t LeadingInteger(std::string_view text) {
  text = platform::TrimLeft(text);
  text = text.substr(0, text.find_first_not_of("+-0123456789"));
  return platform::SaturateTo<std::int32_t>(LeadingNumber(text));
}

}  // namespace kavolt::coreutil
