// The application's colour palette: each colour has an index, an RGB value and a name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kavolt::coreutil {

// Red in the low byte, then green, then blue.
using Rgb = std::uint32_t;

class PaletteSource {
 public:
  virtual ~PaletteSource() = default;
  virtual std::int32_t Size() const = 0;
  // None for an index outside the palette.
  virtual std::optional<Rgb> Color(std::int32_t index) const = 0;
  virtual std::optional<std::string> Name(std::int32_t index) const = 0;
  // The colour that the screen paints for an RGB value.
  virtual Rgb PaintingColor(Rgb rgb) const { return rgb; }
};

// Installs the core's palette and returns the previous one. Without one the palette is empty.
PaletteSource* SetPalette(PaletteSource* palette);

std::int32_t PaletteSize();
std::optional<Rgb> PaletteColor(std::int32_t index);
std::optional<std::string> PaletteColorName(std::int32_t index);
Rgb PaintingColor(Rgb rgb);

}  // namespace kavolt::coreutil
