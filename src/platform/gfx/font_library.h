// The fonts of a metafile's text, by face and size.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/gfx/font_catalog.h"
#include "platform/gfx/objects.h"
#include "platform/gfx/outline_font.h"
#include "platform/gfx/vector_font.h"

namespace kavolt::gfx {

// A typeface at a size, in logical units.
struct Font {
  CBaseFont* face;
  double size;     // of the em
  double stretch;  // of the widths

  double Scale() const { return size / face->Metrics().unitsPerEm; }
  double Ascent() const { return std::round(face->Metrics().ascent * Scale()); }
  double Descent() const { return std::round(face->Metrics().descent * Scale()); }
  double Advance(char32_t character) const {
    return face->GetGlyph(character).advance * Scale() * stretch;
  }
};

// Finds and owns the typefaces for the fonts that a picture asks for.
class FontLibrary {
 public:
  explicit FontLibrary(bool useStrokeFonts = true) : useStrokeFonts_(useStrokeFonts) {}

  // `defaultSize` serves a request for height 0. Throws if no font at all is installed.
  Font Realise(const CFontObject& request, double defaultSize);

 private:
  const FontCatalog& Catalog();
  CBaseFont* FindStrokeFont(const CFontObject& request);
  CTrueTypeFont& FindOutlineFont(const CFontObject& request);
  CTrueTypeFont* Open(const FontQuery& query, CTrueTypeFont::Style style,
                      std::optional<char32_t> character);

  bool useStrokeFonts_;
  std::shared_ptr<const FontCatalog> catalog_;
  FreeType freeType_;
  std::map<std::string, StrokeFont> strokeFonts_;
  std::map<std::pair<std::string, bool>, CVectorFont> vectorFaces_;
  std::map<std::pair<FontFile, CTrueTypeFont::Style>, CTrueTypeFont> outlineFaces_;
  std::map<std::pair<FontQuery, CTrueTypeFont::Style>, CTrueTypeFont*> matches_;
};

// Whether the characters of the font are 8-bit codes of its own and not Unicode.
bool IsSymbolFont(const CFontObject& font);

}  // namespace kavolt::gfx
