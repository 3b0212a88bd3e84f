// The four forms of font dictionary.
#pragma once

#include <map>
#include <optional>

#include "pdf/document.h"
#include "pdf/fonts/glyph_set.h"

namespace kavolt::pdf {

// Which of the 14 fonts that every reader has is of this family and style.
std::optional<std::string> StandardFontName(std::string_view family, bool bold, bool italic);

class FontWriter {
 public:
  explicit FontWriter(Document& document) : document_(document) {}

  // With `systemEncoding` the codes are those of the system code page and not the font's own.
  CPdfObject& GetStandardFont(const std::string& name, bool systemEncoding);

  // Null if the program is to be embedded and cannot be read.
  CPdfObject* MakeTrueTypeFont(const gfx::CFontObject& request, const gfx::Font& font,
                               const gfx::TrueTypeProgram& program, bool embedded);

  CPdfObject& MakeCompactFont(const gfx::CFontObject& request, const GlyphSet& set);
  CPdfObject& MakeType3Font(const GlyphSet& set);

 private:
  CPdfDictionary& MakeGlyphFont(const GlyphSet& set, double widthScale);
  CPdfDictionary& MakeDescriptor(const std::string& name, const gfx::CFontObject& request,
                                 const GlyphSet& set, bool symbolic);
  CPdfStreamedObj& MakeFontFile(std::string program);
  CPdfObject* GetFontFile2(const std::string& path);
  void AddWidths(CPdfDictionary& font, const GlyphSet& set, int firstCode, double scale);

  Document& document_;
  std::map<std::pair<std::string, bool>, CPdfDictionary*> standardFonts_;
  std::map<std::string, CPdfStreamedObj*> fontFiles_;
};

}  // namespace kavolt::pdf
