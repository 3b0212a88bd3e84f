#include "platform/forms/dialog_template.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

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

bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::Frame:
    case ControlKind::Picture:
      return false;
    default:
      return true;
  }
}

std::optional<std::size_t> LabelBefore(std::span<const ControlTemplate> controls,
                                       std::size_t index) {
  for (std::size_t k = std::min(index, controls.size()); k > 0; --k) {
    const ControlKind kind = controls[k - 1].kind;
    if (kind == ControlKind::Label) return k - 1;
    if (TakesFocus(kind)) break;
  }
  return std::nullopt;
}

// "&&" shows one '&'; a single '&' only marks the letter after it.
std::string SpokenLabel(std::string_view text, bool marks) {
  std::string spoken;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (marks && text[i] == '&' && i + 1 < text.size()) ++i;
    spoken += text[i];
  }
  auto dropTrailing = [&spoken](std::string_view characters) {
    while (!spoken.empty() && characters.find(spoken.back()) != std::string_view::npos)
      spoken.pop_back();
  };
  dropTrailing(" \t");
  if (!spoken.empty() && spoken.back() == ':') spoken.pop_back();
  dropTrailing(" \t");
  return spoken;
}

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
