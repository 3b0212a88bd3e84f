// How numbers, rectangles, names and strings are spelt in a PDF file, so that every object the
// writer makes uses one notation that readers take.
#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"

namespace kavolt::pdf {

// Without trailing zeros, never with an exponent, and within the range that readers take.
std::string FormatReal(double value, int decimals);

// The decimals that show six significant digits of a value.
int SignificantDecimals(double value);
inline std::string FormatReal(double value) {
  return FormatReal(value, SignificantDecimals(value));
}

std::string FormatRect(const gfx::Rect& rect);

std::string EscapeName(std::string_view name);

// One byte of a string in parentheses.
std::string EscapeByte(char byte);

// Lines of hexadecimal digits.
std::string HexText(std::string_view bytes);

// Adds an item, and ends the line when that has made it longer than `limit`.
void AppendWrapped(std::string& text, std::string_view item, std::size_t limit);

}  // namespace kavolt::pdf
