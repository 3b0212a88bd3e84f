// The settings file that steers a conversion.
#pragma once

#include <filesystem>
#include <string>

#include "platform/gfx/geometry.h"
#include "platform/text.h"

namespace kavolt::pdf {

// What becomes of a bitmap that is mixed with what lies under it.
enum class RasterHandling { Drop, Copy, CutOut, WholePage };

enum class ColorTranslation { None, Inverted, InvertedGrays, Gray, InvertedGray };
enum class ColorCompression { None, Jpeg100, Jpeg80, Jpeg60, Jpeg40, Jpeg20, Flate };
enum class PaletteCompression { None, FaxGroup3, FaxGroup4, RunLength, Flate };
enum class FontMode { ByName, Embedded, Glyphs, StandardOnly };

struct FontSubstitute {
  std::string faceName;
  FontMode mode;
};

struct CPDFAttr {
  // A missing file, a missing key and a value out of range give the default.
  static CPDFAttr Load(const std::filesystem::path& path);

  // Null unless substitution is on and the table has the face.
  const FontSubstitute* FindFontEntry(std::string_view faceName) const;

  bool IsGrayPage() const { return colorTranslation >= ColorTranslation::Gray; }

  // Images are translated pixel by pixel. `grayImage` tells that all their colours are grey.
  int TranslatedComponents(bool grayImage) const;
  void TranslateRGB(gfx::Color color, bool grayImage, std::string& samples) const;

  RasterHandling destRastOper = RasterHandling::CutOut;
  double destRastOperRes = 72;  // pixels per inch
  ColorTranslation colorTranslation = ColorTranslation::None;
  bool background = false;

  ColorCompression clrImageCompression = ColorCompression::None;
  PaletteCompression mnImageCompression = PaletteCompression::None;
  bool textCompression = false;
  bool asciiEncoding = false;

  FontMode embed = FontMode::ByName;
  bool trueType = false;  // Stroke fonts are replaced by outline fonts.
  bool fontSubstitution = false;
  bool outlineMode = false;  // Glyph fonts are Type 3 and not CFF.
  std::int32_t strokeWidth = 4;
  platform::NameMap<FontSubstitute> fontTable;
};

}  // namespace kavolt::pdf
