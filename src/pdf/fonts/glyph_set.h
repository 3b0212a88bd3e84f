// GlyphSet, the glyphs that one PDF font of the export carries (at most 255, coded 1, 2, ... in
// their order), with their outlines, metrics and common box.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/font_library.h"

namespace kavolt::pdf {

// The glyphs of one PDF font, which have the codes 1, 2, ... in their order here.
struct GlyphSet {
  static constexpr std::size_t kCapacity = 255;

  struct Glyph {
    char32_t character;
    gfx::CFontSymbol symbol;

    std::string GetSymbolName() const { return 's' + std::to_string(std::uint32_t{character}); }
  };

  GlyphSet(const gfx::Font& font, std::u32string_view characters);

  const gfx::FontMetrics& metrics;
  bool stroked;
  gfx::Rect box;  // in whole units, and round every glyph
  std::vector<Glyph> glyphs;
};

}  // namespace kavolt::pdf
