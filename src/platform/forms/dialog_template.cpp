#include "platform/forms/dialog_template.h"

#include <cstdint>

namespace kavolt::platform::forms {
namespace {

constexpr int kUnitsPerCharWidth = 4;
constexpr int kUnitsPerCharHeight = 8;

// value * numerator / denominator, rounded half away from zero, without overflow.
int ScaleRounded(int value, int numerator, int denominator) {
  const std::int64_t product = std::int64_t{value} * numerator;
  const std::int64_t half = denominator / 2;
  const std::int64_t rounded =
      product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<int>(rounded);
}

}  // namespace

CharSize AverageCharSize(int sampleWidth, int lineHeight) {
  const int letters = static_cast<int>(kAverageSample.size());
  return {.width = (sampleWidth / (letters / 2) + 1) / 2, .height = lineHeight};
}

int HorizontalPixels(int dialogUnits, CharSize base) {
  return ScaleRounded(dialogUnits, base.width, kUnitsPerCharWidth);
}

int VerticalPixels(int dialogUnits, CharSize base) {
  return ScaleRounded(dialogUnits, base.height, kUnitsPerCharHeight);
}

// The corners are converted, not the size, so that controls that meet in dialog units meet on the
// screen.
PixelRect ToPixels(DialogRect rect, CharSize base) {
  const int left = HorizontalPixels(rect.x, base);
  const int top = VerticalPixels(rect.y, base);
  return {.x = left,
          .y = top,
          .width = HorizontalPixels(rect.x + rect.width, base) - left,
          .height = VerticalPixels(rect.y + rect.height, base) - top};
}

}  // namespace kavolt::platform::forms
