#include "controls/color_value.h"

#include <algorithm>
#include <cmath>

#include "controls/column_offset.h"
#include "coreutil/palette.h"

namespace kavolt::controls {
namespace {

constexpr double kDefaultRampWidth = 4.0;

bool IsColumnByte(std::int32_t value) {
  const int low = value & 0xFF;
  return low >= kColumnOffsetBase && low < kColumnOffsetBase + kColumnOffsetCount;
}

void FillWithValue(CellCanvas& canvas, const Rect& rect, std::int32_t value) {
  canvas.FillRect(rect, coreutil::PaintingColor(RgbOfColor(value).value_or(kWhite)));
}

void DrawFrame(CellCanvas& canvas, const Rect& rect) {
  canvas.Line({rect.left, rect.top}, {rect.right, rect.top});
  canvas.Line({rect.right, rect.top}, {rect.right, rect.bottom});
  canvas.Line({rect.right, rect.bottom}, {rect.left, rect.bottom});
  canvas.Line({rect.left, rect.bottom}, {rect.left, rect.top});
}

void DrawRamp(CellCanvas& canvas, std::int32_t value, const Rect& rect, const ColorRamp* ramp) {
  const double width = ramp != nullptr ? ramp->width : kDefaultRampWidth;
  if (!(width > 0)) return;
  const CanvasState saved = canvas.SaveState();
  canvas.SetPen(std::nullopt);
  int i = IncrementStart(value);
  for (double x = rect.left; x <= rect.right; x += width, ++i) {
    if (ramp != nullptr && i >= ramp->count) break;
    const std::int32_t entry = ramp != nullptr ? ramp->values[i] : i;
    const Rect strip{static_cast<int>(x), rect.top,
                     static_cast<int>(std::min(x + width + 1, double(rect.right + 1))),
                     rect.bottom + 1};
    FillWithValue(canvas, strip, entry);
  }
  canvas.RestoreState(saved);
}

}  // namespace

ColorKind KindOfColor(std::int32_t value) {
  if (value == kColorNone) return ColorKind::None;
  if (value == kColorAuto) return ColorKind::Auto;
  const auto bits = static_cast<std::uint32_t>(value);
  if (bits < static_cast<std::uint32_t>(kRgbBit) && !IsColumnByte(value)) return ColorKind::Palette;
  if ((value & kRgbBit) != 0 && (bits & kRgbExclusions) == 0) return ColorKind::Custom;
  if ((value & kIncrementBit) != 0 && value >= 0) return ColorKind::Increment;
  if (IsColumnByte(value)) {
    switch (value & ~0xFF) {
      case 0:
        return ColorKind::Indexing;
      case kDirectRgbColumn:
        return ColorKind::DirectRgb;
      case kMappingColumn:
        return ColorKind::Mapping;
      default:
        break;
    }
  }
  return ColorKind::Other;
}

std::optional<ColorRef> RgbOfColor(std::int32_t value) {
  switch (KindOfColor(value)) {
    case ColorKind::Palette:
      return PaletteRgb(value);
    case ColorKind::Custom:
      return static_cast<ColorRef>(value & kRgbMask);
    default:
      return std::nullopt;
  }
}

int PaletteSize() { return std::max(coreutil::PaletteSize(), 0); }
std::optional<ColorRef> PaletteRgb(int index) { return coreutil::PaletteColor(index); }
std::optional<std::string> PaletteName(int index) { return coreutil::PaletteColorName(index); }

void DrawColorSample(CellCanvas& canvas, std::int32_t value, std::int32_t automatic,
                     const Rect& rect, const ColorRamp* ramp) {
  if (value == kColorAuto && KindOfColor(automatic) == ColorKind::Increment) value = automatic;
  if (KindOfColor(value) == ColorKind::Increment) {
    DrawRamp(canvas, value, rect, ramp);
    DrawFrame(canvas, rect);
    return;
  }
  if (value == kColorNone) {
    DrawFrame(canvas, rect);
    return;
  }
  const std::int32_t shown = value == kColorAuto ? automatic : value;
  const CanvasState saved = canvas.SaveState();
  canvas.SetBrush(coreutil::PaintingColor(RgbOfColor(shown).value_or(kWhite)));
  canvas.Rectangle(rect);
  canvas.RestoreState(saved);
}

}  // namespace kavolt::controls
