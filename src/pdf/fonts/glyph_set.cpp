#include "pdf/fonts/glyph_set.h"

namespace kavolt::pdf {

GlyphSet::GlyphSet(const gfx::Font& font, std::u32string_view characters)
    : metrics(font.face->Metrics()), stroked(font.face->IsStroked()) {
  const gfx::Matrix stretch = gfx::Matrix::Scale(font.stretch, 1);
  box = stretch.BoundsOf(metrics.box);
  for (const char32_t character : characters) {
    gfx::CFontSymbol symbol = font.face->GetGlyph(character);
    symbol.advance = std::round(symbol.advance * font.stretch);
    for (gfx::CFontSymbol::Contour& contour : symbol.contours) {
      for (gfx::Point& point : contour) {
        point = stretch.Apply(point);
        box = box.Including(point);
      }
    }
    glyphs.push_back({character, std::move(symbol)});
  }
  box = {{std::floor(box.from.x), std::floor(box.from.y)},
         {std::ceil(box.to.x), std::ceil(box.to.y)}};
}

}  // namespace kavolt::pdf
