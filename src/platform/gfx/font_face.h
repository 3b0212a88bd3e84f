// Glyph sources: the metrics and shapes of one typeface, in the units of its em, y upward.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"

namespace kavolt::gfx {

struct FontMetrics {
  struct Bar {
    double position = 0;  // of the upper edge
    double size = 0;
  };

  int unitsPerEm = 1000;
  Rect box;
  double ascent = 0;
  double descent = 0;  // not negative
  double capHeight = 0;
  double xHeight = 0;
  double italicAngle = 0;  // degrees to the right of the vertical
  int weight = 400;
  bool fixedPitch = false;
  Bar underline;
  Bar strikeOut;
};

struct CFontSymbol {
  // A closed contour is its start and three points for each cubic curve; a stroke is a polyline.
  using Contour = std::vector<Point>;

  double advance = 0;
  std::vector<Contour> contours;
};

// The names and the file by which a plain TrueType font can be used as it is.
struct TrueTypeProgram {
  std::string path;
  std::string familyName;
  std::string postScriptName;  // may be empty
};

class CBaseFont {
 public:
  virtual ~CBaseFont() = default;

  const FontMetrics& Metrics() const { return metrics_; }

  const CFontSymbol& GetGlyph(char32_t character) {
    auto glyph = glyphs_.find(character);
    if (glyph == glyphs_.end()) glyph = glyphs_.emplace(character, LoadOutline(character)).first;
    return glyph->second;
  }

  // Whether the contours are strokes and not the edges of areas.
  virtual bool IsStroked() const = 0;

  // Whether the glyphs are made bolder or slanted here, so that the file alone does not show them.
  virtual bool IsSynthesised() const = 0;
  virtual std::optional<TrueTypeProgram> GetProgram() const { return std::nullopt; }

 protected:
  static constexpr double kSyntheticItalicAngle = 15;

  virtual CFontSymbol LoadOutline(char32_t character) = 0;

  FontMetrics metrics_;

 private:
  std::map<char32_t, CFontSymbol> glyphs_;
};

// Symbol fonts hold their 8-bit codes at U+F0xx as well.
inline std::optional<std::uint8_t> SymbolCode(char32_t character) {
  if (character > 0xFF && character >> 8 != 0xF0) return std::nullopt;
  return character & 0xFF;
}

}  // namespace kavolt::gfx
