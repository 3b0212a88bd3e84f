#include "coreutil/number_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <clocale>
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
