#include "platform/gfx/outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <stdexcept>
#include <string_view>

namespace kavolt::gfx {
namespace {

using Contours = std::vector<CFontSymbol::Contour>;

Point ToPoint(FT_Pos x, FT_Pos y) { return {static_cast<double>(x), static_cast<double>(y)}; }
Point ToPoint(const FT_Vector* vector) { return ToPoint(vector->x, vector->y); }

CFontSymbol::Contour& LastContour(void* contours) {
  return static_cast<Contours*>(contours)->back();
}

int AddCurve(void* contours, Point control1, Point control2, Point end) {
  LastContour(contours).insert(LastContour(contours).end(), {control1, control2, end});
  return 0;
}

// Every piece becomes a cubic curve.
constexpr FT_Outline_Funcs kOutlineReader{
    .move_to =
        [](const FT_Vector* to, void* contours) {
          static_cast<Contours*>(contours)->push_back({ToPoint(to)});
          return 0;
        },
    .line_to =
        [](const FT_Vector* to, void* contours) {
          return AddCurve(contours, ToPoint(to), LastContour(contours).back(), ToPoint(to));
        },
    .conic_to =
        [](const FT_Vector* control, const FT_Vector* to, void* contours) {
          const auto toward = [&](Point end) { return end + (ToPoint(control) - end) * (2.0 / 3); };
          return AddCurve(contours, toward(LastContour(contours).back()), toward(ToPoint(to)),
                          ToPoint(to));
        },
    .cubic_to =
        [](const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
           void* contours) {
          return AddCurve(contours, ToPoint(control1), ToPoint(control2), ToPoint(to));
        },
};

// The first Macintosh or American English name of the naming table, in 8 bits.
std::string FindName(FT_Face face, int nameId) {
  for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    if (name.platform_id == TT_PLATFORM_MACINTOSH ||
        (name.platform_id == TT_PLATFORM_MICROSOFT &&
         name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)) {
      std::string text(name.string, name.string + name.string_len);
      std::erase(text, '\0');  // the high bytes, if it is UTF-16
      return text;
    }
  }
  return {};
}

// The glyph names of the letters of the standard symbol encoding, from 'A' and from 'a'.
constexpr const char* kSymbolCapitals[] = {
    "Alpha",  "Beta",  "Chi",     "Delta",  "Epsilon", "Phi",     "Gamma", "Eta",   "Iota",
    "theta1", "Kappa", "Lambda",  "Mu",     "Nu",      "Omicron", "Pi",    "Theta", "Rho",
    "Sigma",  "Tau",   "Upsilon", "sigma1", "Omega",   "Xi",      "Psi",   "Zeta"};
constexpr const char* kSymbolSmallLetters[] = {
    "alpha", "beta",  "chi",     "delta",  "epsilon", "phi",     "gamma", "eta",   "iota",
    "phi1",  "kappa", "lambda",  "mu",     "nu",      "omicron", "pi",    "theta", "rho",
    "sigma", "tau",   "upsilon", "omega1", "omega",   "xi",      "psi",   "zeta"};

const char* SymbolGlyphName(std::uint8_t code) {
  constexpr int kLetters = std::size(kSymbolCapitals);
  if (code >= 'A' && code < 'A' + kLetters) return kSymbolCapitals[code - 'A'];
  if (code >= 'a' && code < 'a' + kLetters) return kSymbolSmallLetters[code - 'a'];
  return nullptr;
}

// A symbol font holds its codes at U+F0xx or as they are.
unsigned FindSymbolCode(FT_Face face, std::uint8_t code) {
  const unsigned index = FT_Get_Char_Index(face, 0xF000 | code);
  return index != 0 ? index : FT_Get_Char_Index(face, code);
}

// Some symbol fonts hold a code only in a map other than the one selected.
unsigned FindSymbolCodeInOtherMaps(FT_Face face, std::uint8_t code) {
  FT_CharMap selected = face->charmap;
  unsigned index = 0;
  for (int i = 0; i < face->num_charmaps && index == 0; ++i) {
    if (face->charmaps[i] == selected || FT_Set_Charmap(face, face->charmaps[i]) != 0) continue;
    index = FindSymbolCode(face, code);
  }
  if (selected != nullptr) FT_Set_Charmap(face, selected);
  return index;
}

void Transform(CFontSymbol& glyph, const Matrix& matrix) {
  glyph.advance *= matrix.eM11;
  for (CFontSymbol::Contour& contour : glyph.contours) {
    for (Point& point : contour) point = matrix.Apply(point);
  }
}

}  // namespace

FreeType::FreeType() : library_(nullptr, FT_Done_FreeType) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::bad_alloc();
  library_.reset(library);
}

CTrueTypeFont::CTrueTypeFont(const FreeType& library, FontFile file, Style style, Fallback fallback)
    : file_(std::move(file)),
      style_(style),
      fallback_(std::move(fallback)),
      face_(nullptr, FT_Done_Face) {
  FT_Face face = nullptr;
  if (FT_New_Face(library.Handle(), file_.path.c_str(), file_.index, &face) == 0) face_.reset(face);
  if (!face_ || !FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) {
    throw std::runtime_error(file_.path + " is not an outline font");
  }
  // A font that has no Unicode map is a symbol font, whatever it was asked to be.
  if (style_.symbol || face_->charmap == nullptr) {
    style_.symbol = true;
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) != 0) {
      FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM);
    }
  }
  LoadMetrics();
  Synthesise();
}

void CTrueTypeFont::LoadMetrics() {
  FT_Face face = face_.get();
  FontMetrics& m = metrics_;
  m.unitsPerEm = face->units_per_EM;
  m.box = {ToPoint(face->bbox.xMin, face->bbox.yMin), ToPoint(face->bbox.xMax, face->bbox.yMax)};
  m.ascent = face->ascender;
  m.descent = std::abs(face->descender);
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
  m.weight = face->style_flags & FT_STYLE_FLAG_BOLD ? 700 : 400;
  const double thickness = face->underline_thickness;
  m.underline = {face->underline_position + thickness / 2, thickness};
  m.strikeOut = {m.ascent / 3, thickness};

  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent != 0) {
      m.ascent = os2->usWinAscent;
      m.descent = os2->usWinDescent;
    }
    m.weight = os2->usWeightClass;
    m.strikeOut = {static_cast<double>(os2->yStrikeoutPosition),
                   static_cast<double>(os2->yStrikeoutSize)};
    m.capHeight = os2->sCapHeight;
    m.xHeight = os2->sxHeight;
  }
  if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
    m.italicAngle = std::abs(post->italicAngle / 65536.0);
  }
  if (m.ascent + m.descent <= 0) m.ascent = m.unitsPerEm;
}

void CTrueTypeFont::Synthesise() {
  constexpr int kEmsPerEmboldening = 32;
  constexpr double kSymbolItalicAngle = 18;
  if (style_.bold && metrics_.weight < 600) {
    emboldening_ = metrics_.unitsPerEm / kEmsPerEmboldening;
    metrics_.weight = 700;
  }
  if (style_.italic && metrics_.italicAngle == 0) {
    metrics_.italicAngle = style_.symbol ? kSymbolItalicAngle : kSyntheticItalicAngle;
    const bool slantsItself = face_->style_flags & FT_STYLE_FLAG_ITALIC;
    if (!slantsItself) slant_ = std::tan(metrics_.italicAngle * kRadiansPerDegree);
  }
}

std::optional<TrueTypeProgram> CTrueTypeFont::GetProgram() const {
  FT_Face face = face_.get();
  if (std::string_view(FT_Get_Font_Format(face)) != "TrueType" || face->num_faces != 1 ||
      file_.index != 0) {
    return std::nullopt;
  }
  return TrueTypeProgram{file_.path, face->family_name != nullptr ? face->family_name : "",
                         FindName(face, TT_NAME_ID_PS_NAME)};
}

unsigned CTrueTypeFont::FindGlyph(char32_t character) const {
  const std::optional<std::uint8_t> code = style_.symbol ? SymbolCode(character) : std::nullopt;
  FT_Face face = face_.get();
  if (!code) return FT_Get_Char_Index(face, character);
  if (const unsigned index = FindSymbolCode(face, *code)) return index;
  if (const unsigned index = FindSymbolCodeInOtherMaps(face, *code)) return index;
  const char* name = SymbolGlyphName(*code);
  return name != nullptr && FT_HAS_GLYPH_NAMES(face) ? FT_Get_Name_Index(face, name) : 0;
}

CFontSymbol CTrueTypeFont::LoadGlyph(unsigned index) const {
  CFontSymbol glyph;
  if (FT_Load_Glyph(face_.get(), index, FT_LOAD_NO_SCALE) != 0) return glyph;
  FT_GlyphSlot slot = face_->glyph;
  if (emboldening_ != 0) FT_Outline_EmboldenXY(&slot->outline, emboldening_, 0);
  FT_Outline_Decompose(&slot->outline, &kOutlineReader, &glyph.contours);
  glyph.advance = static_cast<double>(slot->metrics.horiAdvance + emboldening_);
  Transform(glyph, {1, 0, slant_, 1, 0, 0});
  return glyph;
}

CFontSymbol CTrueTypeFont::LoadOutline(char32_t character) {
  const unsigned index = FindGlyph(character);
  if (index != 0) return LoadGlyph(index);
  if (character < U' ') return {};
  const CTrueTypeFont* other = fallback_(character);
  if (other == nullptr || other->FindGlyph(character) == 0) return LoadGlyph(0);
  CFontSymbol glyph = other->LoadGlyph(other->FindGlyph(character));
  const double scale = static_cast<double>(metrics_.unitsPerEm) / other->metrics_.unitsPerEm;
  Transform(glyph, Matrix::Scale(scale, scale));
  return glyph;
}

}  // namespace kavolt::gfx
