#include "pdf/fonts/font_objects.h"

#include <fmt/core.h>

#include <atomic>

#include "pdf/fonts/cff_writer.h"
#include "pdf/writer/content_writer.h"
#include "platform/code_page.h"
#include "platform/unicode.h"

namespace kavolt::pdf {
namespace {

constexpr std::size_t kLongLine = 240;
constexpr std::size_t kShortLine = 76;
constexpr int kFirstTextCode = 32;

enum DescriptorFlag {
  kFixedPitch = 0x1,
  kSymbolic = 0x4,
  kScript = 0x8,
  kNonsymbolic = 0x20,
  kItalic = 0x40,
  kForceBold = 0x40000,
};

// Outside Type 3 fonts, lengths are in thousandths of the em.
double ToThousandths(const GlyphSet& set) { return 1000.0 / set.metrics.unitsPerEm; }

// Readers may take fonts of one name for the same, so no two embedded ones share theirs.
std::string NextPrivateName() {
  static std::atomic<unsigned> counter;
  return fmt::format("Fxyz{}", ++counter);
}

// The suffix asks a reader for the styles that the name itself does not promise.
std::string MakeBaseName(const gfx::CFontObject& request, const gfx::TrueTypeProgram& program) {
  std::string name = program.postScriptName.empty() ? program.familyName : program.postScriptName;
  if (name.empty()) name = "Helvetica";
  std::string style;
  if (request.IsBold() && name.find("Bold") == name.npos) style += "Bold";
  if (request.italic && name.find("Italic") == name.npos) style += "Italic";
  return style.empty() ? name : name + ',' + style;
}

std::u32string TextCharacters(bool symbol) {
  std::u32string characters;
  for (int code = kFirstTextCode; code <= 0xFF; ++code) {
    const char byte = static_cast<char>(code);
    std::string_view text(&byte, 1);
    characters += symbol ? code : platform::TakeCharacter(text, platform::kSystemCodePage);
  }
  return characters;
}

std::string GlyphNames(std::string text, const GlyphSet& set, std::size_t lineLimit) {
  for (const GlyphSet::Glyph& glyph : set.glyphs) {
    AppendWrapped(text, '/' + glyph.GetSymbolName(), lineLimit);
  }
  return text;
}

// The glyph names mean nothing to a reader, which needs this to search and copy the text.
std::string ToUnicodeMap(const GlyphSet& set) {
  std::string map =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CMapName /Glyphs-UCS def /CMapType 2 def\n"
      "1 begincodespacerange <00> <FF> endcodespacerange\n";
  for (int code = 0; const GlyphSet::Glyph& glyph : set.glyphs) {
    std::u16string units;
    platform::AppendUtf16(units, glyph.character);
    std::string hex;
    for (const char16_t unit : units) hex += fmt::format("{:04X}", static_cast<unsigned>(unit));
    map += fmt::format("1 beginbfchar <{:02X}> <{}> endbfchar\n", ++code, hex);
  }
  return map + "endcmap CMapName currentdict /CMap defineresource pop end end\n";
}

std::string GlyphProcedure(const gfx::CFontSymbol& glyph, const GlyphSet& set,
                           std::string_view selectExtGState) {
  using gfx::Segment;
  ContentWriter out;
  out.WritePoint({glyph.advance, 0}).WritePoint(set.box.from).WritePoint(set.box.to).WriteOp("d1");
  if (glyph.contours.empty()) return out.TakeText();
  out.WriteOp(selectExtGState);
  const std::size_t step = set.stroked ? 1 : 3;
  for (const std::span<const gfx::Point> contour : glyph.contours) {
    out.WriteSegment(Segment::Move, contour.first(1));
    for (std::size_t i = 1; i < contour.size(); i += step) {
      out.WriteSegment(set.stroked ? Segment::Line : Segment::Curve, contour.subspan(i, step));
    }
    if (!set.stroked) out.WriteSegment(Segment::Close, {});
  }
  out.WriteOp(set.stroked ? "S" : "f");
  return out.TakeText();
}

}  // namespace

std::optional<std::string> StandardFontName(std::string_view family, bool bold, bool italic) {
  // The family, then its plain, bold, italic and bold italic fonts.
  constexpr const char* kFamilies[][5] = {
      {"Courier", "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
      {"Helvetica", "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
      {"Times", "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
      {"Symbol", "Symbol"},
      {"ZapfDingbats", "ZapfDingbats"},
  };
  for (const auto& names : kFamilies) {
    const char* name = names[1 + bold + 2 * italic];
    if (name != nullptr && platform::EqualsNoCase(family, names[0])) return name;
  }
  return std::nullopt;
}

CPdfObject& FontWriter::GetStandardFont(const std::string& name, bool systemEncoding) {
  CPdfDictionary*& font = standardFonts_[{name, systemEncoding}];
  if (font == nullptr) {
    font = &document_.Make<CPdfDictionary>("Font");
    if (systemEncoding) font->AddName("Encoding", "WinAnsiEncoding");
    font->AddName("Subtype", "Type1");
    font->AddName("BaseFont", name);
  }
  return *font;
}

void FontWriter::AddWidths(CPdfDictionary& font, const GlyphSet& set, int firstCode, double scale) {
  std::string widths = "[";
  for (const GlyphSet::Glyph& glyph : set.glyphs) {
    AppendWrapped(widths, ' ' + FormatReal(std::trunc(glyph.symbol.advance * scale)), kLongLine);
  }
  font.AddInteger("FirstChar", firstCode);
  font.AddInteger("LastChar", firstCode + std::ssize(set.glyphs) - 1);
  font.AddReference("Widths", document_.Make<CPdfSimpleObj>(widths + ']'));
}

CPdfDictionary& FontWriter::MakeDescriptor(const std::string& name, const gfx::CFontObject& request,
                                           const GlyphSet& set, bool symbolic) {
  constexpr double kUsualCapHeight = 666;
  const gfx::FontMetrics& metrics = set.metrics;
  const double scale = ToThousandths(set);
  int flags = symbolic ? kSymbolic : kNonsymbolic;
  if (metrics.fixedPitch) flags |= kFixedPitch;
  if (request.pitchAndFamily & gfx::CFontObject::kScriptFamilies) flags |= kScript;
  if (request.italic) flags |= kItalic;
  if (request.IsBold()) flags |= kForceBold;

  auto& descriptor = document_.Make<CPdfDictionary>("FontDescriptor");
  descriptor.AddName("FontName", name);
  descriptor.AddInteger("Flags", flags);
  descriptor.AddReal("CapHeight",
                     metrics.capHeight != 0 ? metrics.capHeight * scale : kUsualCapHeight);
  descriptor.AddReal("Ascent", metrics.ascent * scale);
  descriptor.AddReal("Descent", -metrics.descent * scale);
  descriptor.AddReal("ItalicAngle", -metrics.italicAngle);
  descriptor.AddReal("StemV", 50 + std::pow(metrics.weight / 65.0, 2));  // the customary estimate
  descriptor.AddReal("XHeight", metrics.xHeight * scale);
  descriptor.AddRect("FontBBox", gfx::Round(gfx::Rect{set.box.from * scale, set.box.to * scale}));
  return descriptor;
}

// Font programs are encoded like this whatever the settings say.
CPdfStreamedObj& FontWriter::MakeFontFile(std::string program) {
  auto& file = document_.Make<CPdfStreamedObj>();
  file.AddFilter(MakeFlateFilter());
  file.AddFilter(MakeAscii85Filter());
  file.SetData(std::move(program));
  return file;
}

CPdfObject* FontWriter::GetFontFile2(const std::string& path) {
  CPdfStreamedObj*& file = fontFiles_[path];
  if (file != nullptr) return file;
  if (std::optional<std::string> program = platform::ReadRegularFile(path)) {
    const std::int64_t size = std::ssize(*program);
    file = &MakeFontFile(std::move(*program));
    file->AddInteger("Length1", size);
    file->WriteObject();
  }
  return file;
}

// All widths are given even where the picture places each character itself, since readers find
// the words by them.
CPdfObject* FontWriter::MakeTrueTypeFont(const gfx::CFontObject& request, const gfx::Font& font,
                                         const gfx::TrueTypeProgram& program, bool embedded) {
  CPdfObject* file = embedded ? GetFontFile2(program.path) : nullptr;
  if (embedded && file == nullptr) return nullptr;
  const bool symbol = gfx::IsSymbolFont(request);
  const GlyphSet set(font, TextCharacters(symbol));
  const std::string name = embedded ? NextPrivateName() : MakeBaseName(request, program);

  CPdfDictionary& descriptor = MakeDescriptor(name, request, set, !embedded);
  if (embedded) descriptor.AddReference("FontFile2", *file);
  auto& dictionary = document_.Make<CPdfDictionary>("Font");
  AddWidths(dictionary, set, kFirstTextCode, ToThousandths(set));
  if (!symbol) dictionary.AddName("Encoding", "WinAnsiEncoding");
  dictionary.AddReference("FontDescriptor", descriptor);
  dictionary.AddName("Subtype", "TrueType");
  dictionary.AddName("BaseFont", name);
  return &dictionary;
}

CPdfDictionary& FontWriter::MakeGlyphFont(const GlyphSet& set, double widthScale) {
  auto& font = document_.Make<CPdfDictionary>("Font");
  AddWidths(font, set, 1, widthScale);

  auto& encoding = document_.Make<CPdfDictionary>("Encoding");
  encoding.Add("Differences", GlyphNames("[1\n", set, kShortLine) + ']');
  font.AddReference("Encoding", encoding);

  auto& unicode = document_.Make<CPdfStreamedObj>();
  unicode.UseTextFilters(document_.settings);
  unicode.SetData(ToUnicodeMap(set));
  unicode.WriteObject();
  font.AddReference("ToUnicode", unicode);
  return font;
}

CPdfObject& FontWriter::MakeCompactFont(const gfx::CFontObject& request, const GlyphSet& set) {
  const std::string name = NextPrivateName();
  CPdfStreamedObj& file = MakeFontFile(MakeCffProgram(name, set));
  file.AddName("Subtype", "Type1C");
  file.WriteObject();

  CPdfDictionary& descriptor = MakeDescriptor(name, request, set, true);
  descriptor.AddReference("FontFile3", file);
  descriptor.Add("CharSet", GlyphNames("(", set, kLongLine) + ')');

  CPdfDictionary& font = MakeGlyphFont(set, ToThousandths(set));
  font.AddReference("FontDescriptor", descriptor);
  font.AddName("Subtype", "Type1");
  font.AddName("BaseFont", name);
  return font;
}

// Its widths are in the units of the glyphs, which the font matrix takes to the em.
CPdfObject& FontWriter::MakeType3Font(const GlyphSet& set) {
  auto& resources = document_.Make<CPdfResources>();
  auto& procedures = document_.Make<CPdfDictionary>();
  const std::string selectExtGState = document_.SelectExtGState(resources);
  for (const GlyphSet::Glyph& glyph : set.glyphs) {
    auto& procedure = document_.Make<CPdfStreamedObj>();
    procedure.UseTextFilters(document_.settings);
    procedure.SetData(GlyphProcedure(glyph.symbol, set, selectExtGState));
    procedure.WriteObject();
    procedures.AddReference(glyph.GetSymbolName(), procedure);
  }

  CPdfDictionary& font = MakeGlyphFont(set, 1);
  font.AddReference("Resources", resources);
  font.AddReference("CharProcs", procedures);
  font.AddName("Subtype", "Type3");
  font.AddName("Name", NextPrivateName());
  font.AddRect("FontBBox", set.box);
  font.Add("FontMatrix",
           fmt::format("[{0} 0 0 {0} 0 0]", FormatReal(1.0 / set.metrics.unitsPerEm)));
  return font;
}

}  // namespace kavolt::pdf
