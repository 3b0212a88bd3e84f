// Small text helpers of the dialogs: tokens that keep brackets and quotes together, integer lists
// and rectangles as profile texts, and the check that a saved window still fits the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::platform::forms {

struct WindowRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  auto operator<=>(const WindowRect&) const = default;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
};

// What FitRectToScreen needs to know of the display and of window frames.
struct ScreenMetrics {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t minWindowWidth = 0;
  std::int32_t minWindowHeight = 0;
  std::int32_t captionHeight = 0;
};

// Cuts the first token off `source`, which keeps what follows it without leading blanks. A token
// ends at a blank or a `;` outside brackets; round and square brackets may open inside a token,
// as in f(a b) and v[1 2], and a token that is wholly enclosed loses its enclosing pair.
std::string NextBracketedToken(std::string& source);

// Appends the integer of every token; a token without digits counts as 0.
void ParseIntList(std::string_view text, std::vector<std::int32_t>& values);

// Each value followed by one space.
std::string FormatIntList(std::span<const std::int32_t> values);

std::string FormatRect(const WindowRect& rect);

// Reads left, top, right and bottom. Every character other than a digit, a space or a tab counts
// as a space, so signs are lost; an empty rectangle becomes the default window place.
WindowRect ParseRect(std::string& text);

// True when the rectangle can be used as it is. Otherwise it is replaced: by its part on the
// screen when that may do, else by the screen less a margin.
bool FitRectToScreen(WindowRect& rect, bool allowPartial, const ScreenMetrics& screen);

std::string JoinWithTabs(std::span<const std::string> items);

// Splits at the first separator: `head` gets what comes before it and `source` what follows.
// Without one, `head` gets all of `source`, which is emptied, and the answer is false.
bool SplitFirstToken(std::string& source, std::string& head, char separator);

// The integer that the text starts with after blanks, or 0, as C's atoi reads it (held within
// the range of 32 bits).
std::int32_t LeadingInt(std::string_view text);

// The real number that the text starts with after blanks, or 0, as C's atof reads it.
double LeadingReal(std::string_view text);

}  // namespace kavolt::platform::forms
