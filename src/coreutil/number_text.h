// Numbers as text and back, always with a decimal point and never through the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::coreutil {

inline constexpr std::string_view kMissingText = "--";

// The format "*" gives the shortest text that reads back as the same double, "*5" five significant
// digits and ".5" five decimals. The missing value gives kMissingText.
std::string FormatNumber(double value, std::string_view format = "*");

// Removes a decimal number from the start of `text`, as strtod would: it may have a plus sign, and
// beyond the range of double it becomes infinite or zero. Words such as "inf" are no numbers.
std::optional<double> TakeNumber(std::string_view& text);

// The number that is the whole text, blanks round it aside.
std::optional<double> ParseNumber(std::string_view text);

// Why a whole text that reads as a number is no value that a double holds:
// "\"1e400\" is beyond the range of doubles (at most about 1.8e308)."; nothing for a text that
// holds such a value or that is no number. Every place that takes a typed number refuses with it.
std::optional<std::string> BeyondDoubles(std::string_view text);

// The number that the text starts with after blanks, or 0, in the manner of atof and atoi.
double LeadingNumber(std::string_view text);
std::int32_t LeadingInteger(std::string_view text);

}  // namespace kavolt::coreutil
