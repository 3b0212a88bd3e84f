#include "coreutil/palette.h"

#include <utility>

namespace kavolt::coreutil {
namespace {

PaletteSource* installed = nullptr;

}  // namespace

PaletteSource* SetPalette(PaletteSource* palette) { return std::exchange(installed, palette); }

std::int32_t PaletteSize() { return installed != nullptr ? installed->Size() : 0; }

std::optional<Rgb> PaletteColor(std::int32_t index) {
  return installed != nullptr ? installed->Color(index) : std::nullopt;
}

std::optional<std::string> PaletteColorName(std::int32_t index) {
  return installed != nullptr ? installed->Name(index) : std::nullopt;
}

Rgb PaintingColor(Rgb rgb) { return installed != nullptr ? installed->PaintingColor(rgb) : rgb; }

}  // namespace kavolt::coreutil
