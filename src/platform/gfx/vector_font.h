// Stroke fonts, which are resources of 16-bit executables named *.fon.
#pragma once

#include <string>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/gfx/font_face.h"

namespace kavolt::gfx {

// The strokes of a font in the units of its resource, y downward from the top of the cell.
struct StrokeFont {
  std::string faceName;
  int ascent;
  int emHeight;
  int externalLeading;
  double aspect;  // of a step in x to one in y
  int firstCharacter;
  int defaultCharacter;
  std::vector<CFontSymbol> glyphs;  // not empty
};

// Raster fonts and whatever is damaged are passed over.
std::vector<StrokeFont> ReadStrokeFonts(platform::Bytes file);

class CVectorFont : public CBaseFont {
 public:
  CVectorFont(const StrokeFont& strokes, bool italic);

  bool IsStroked() const override { return true; }
  bool IsSynthesised() const override { return metrics_.italicAngle != 0; }

 private:
  CFontSymbol LoadOutline(char32_t character) override;

  const StrokeFont& strokes_;
  Matrix toEm_;
};

}  // namespace kavolt::gfx
