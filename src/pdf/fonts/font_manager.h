// Decides which PDF font stands for each font of the picture.
#pragma once

#include <list>
#include <map>
#include <set>
#include <tuple>

#include "pdf/fonts/font_objects.h"
#include "platform/gfx/text_run.h"

namespace kavolt::pdf {

// One font of the picture, at any size.
class CFontEntry {
 public:
  struct Code {
    CPdfObject* font;
    std::string text;  // as it stands in a string
  };

  CFontEntry(const gfx::TextRun& run, bool doubleByte, FontMode mode)
      : request_(run.request), font_(run.font), doubleByte_(doubleByte), mode_(mode) {}

  // Whether the proportions of width and height are the same.
  bool Matches(const gfx::CFontObject& request) const;

  void AddText(std::u32string_view text) { used_.insert(text.begin(), text.end()); }
  void MakePdfFont(FontWriter& writer, gfx::FontLibrary& library, const CPDFAttr& settings);

  // These need the PDF font. The first gives the face as it will appear.
  gfx::Font AtSize(double size) const { return {font_.face, size, font_.stretch}; }
  const Code& Encode(char32_t character) const { return codes_.at(character); }

 private:
  bool UseStandardFont(FontWriter& writer, gfx::FontLibrary& library);
  bool UseTrueTypeFont(FontWriter& writer);
  void UseGlyphFonts(FontWriter& writer, bool type3);
  bool IsAscii() const { return *used_.rbegin() < 0x80; }

  gfx::CFontObject request_;
  gfx::Font font_;
  bool doubleByte_;
  FontMode mode_;
  std::set<char32_t> used_;
  std::map<char32_t, Code> codes_;
};

class CPDFInfo {
 public:
  CPDFInfo(const CPDFAttr& settings, gfx::FontLibrary& library)
      : settings_(settings), library_(library) {}

  // Applies the settings' table to a font that the picture creates.
  void SubstituteFont(gfx::CFontObject& font) const;

  // All text is recorded, then the fonts are created, and then they are found for writing.
  void RecordText(const gfx::TextRun& run) { FindFont(run).AddText(run.characters); }
  void CreatePdfFonts(Document& document);
  CFontEntry& FindFont(const gfx::TextRun& run);

 private:
  // Face name in lower case, weight, italic, character set, precision, quality, pitch and family.
  using Key = std::tuple<std::string, std::int32_t, bool, int, int, int, int>;

  const CPDFAttr& settings_;
  gfx::FontLibrary& library_;
  std::map<Key, std::list<CFontEntry>> entries_;
};

}  // namespace kavolt::pdf
