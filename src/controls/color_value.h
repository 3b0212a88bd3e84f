// The 32-bit colour value of the application: none, automatic, a palette index, an RGB colour,
// colours incrementing along the palette, or colours taken from a data column.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "controls/cell_canvas.h"

namespace kavolt::controls {

inline constexpr std::int32_t kColorNone = -4;
inline constexpr std::int32_t kColorAuto = -9;
inline constexpr std::int32_t kRgbBit = 0x1000000;
inline constexpr std::int32_t kIncrementBit = 0x20000000;
inline constexpr std::int32_t kDirectRgbColumn = 0x800000;
inline constexpr std::int32_t kMappingColumn = 0x400000;
inline constexpr std::uint32_t kRgbExclusions = 0x82000000;
inline constexpr std::int32_t kRgbMask = 0xFFFFFF;
// The value whose sample no category has chosen yet.
inline constexpr std::int32_t kNoChoice = 0x1FFFFFF;

enum class ColorKind {
  None,
  Auto,
  Palette,
  Custom,
  Increment,
  Indexing,
  DirectRgb,
  Mapping,
  Other
};

PROPCTRLS_API ColorKind KindOfColor(std::int32_t value);
// The column offset of a column value.
constexpr int ColumnOffsetOf(std::int32_t value) { return (value & 0xFF) - 100; }
// The palette index at which an increment value starts.
constexpr int IncrementStart(std::int32_t value) { return (value >> 8) & 0xFF; }
constexpr std::int32_t IncrementFrom(int start) { return kIncrementBit + (start % 256) * 256; }
constexpr std::int32_t CustomColor(ColorRef rgb) {
  return kRgbBit | static_cast<std::int32_t>(rgb & kRgbMask);
}

// The RGB colour of a palette index or an RGB value; none for the other kinds.
PROPCTRLS_API std::optional<ColorRef> RgbOfColor(std::int32_t value);

// The palette through the core: its size, colours and names.
PROPCTRLS_API int PaletteSize();
PROPCTRLS_API std::optional<ColorRef> PaletteRgb(int index);
PROPCTRLS_API std::optional<std::string> PaletteName(int index);

// A row of colour values drawn side by side.
struct ColorRamp {
  int count = 0;
  const std::int32_t* values = nullptr;
  double width = 0;
};

// Paints a colour value into the rectangle: its colour in the brush, outlined with the current pen;
// -4 only the frame, an increment value a ramp along the palette (or along `ramp`) and the frame.
PROPCTRLS_API void DrawColorSample(CellCanvas& canvas, std::int32_t value, std::int32_t automatic,
                                   const Rect& rect, const ColorRamp* ramp);

}  // namespace kavolt::controls
