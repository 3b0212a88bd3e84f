#include "pdf/fonts/font_manager.h"

#include <fmt/core.h>

#include "platform/code_page.h"

namespace kavolt::pdf {
namespace {

// East Asian text in a font of no particular character set gets an entry of its own.
std::uint8_t CharsetOf(const gfx::TextRun& run) {
  const auto isWide = [](char32_t character) { return character > 0xFF; };
  const std::uint8_t own = run.request.charset;
  if (own > platform::kDefaultCharset || std::ranges::none_of(run.characters, isWide)) return own;
  const std::uint8_t detected =
      platform::CodePageToCharset(platform::DetectCodePage(run.characters));
  return platform::IsDoubleByteCharset(detected) ? detected : own;
}

std::optional<char> ByteOf(char32_t character, bool symbol) {
  if (symbol) return gfx::SymbolCode(character);
  const auto bytes = platform::EncodeCharacter(character, platform::kSystemCodePage);
  return bytes ? std::optional(bytes->front()) : std::nullopt;
}

}  // namespace

bool CFontEntry::Matches(const gfx::CFontObject& request) const {
  constexpr double kTolerance = 0.01;
  if (request.width == request_.width)
    return request.width == 0 || request.height == request_.height;
  if (request.width == 0 || request_.width == 0) return false;
  const auto ratio = [](const gfx::CFontObject& font) { return 1.0 * font.height / font.width; };
  return std::abs(ratio(request) - ratio(request_)) <= kTolerance;
}

// Whatever the simpler forms cannot show faithfully becomes a glyph font.
void CFontEntry::MakePdfFont(FontWriter& writer, gfx::FontLibrary& library,
                             const CPDFAttr& settings) {
  if (doubleByte_ || !(UseStandardFont(writer, library) || UseTrueTypeFont(writer))) {
    UseGlyphFonts(writer, settings.outlineMode);
  }
}

bool CFontEntry::UseStandardFont(FontWriter& writer, gfx::FontLibrary& library) {
  const bool bold = request_.IsBold();
  const bool symbol = gfx::IsSymbolFont(request_);
  std::optional<std::string> name = StandardFontName(request_.faceName, bold, request_.italic);
  const bool fits = name && (IsAscii() || name == "Symbol");
  if (!fits && (mode_ != FontMode::StandardOnly || symbol)) return false;
  if (!std::ranges::all_of(used_, [&](char32_t c) { return ByteOf(c, symbol).has_value(); })) {
    return false;
  }
  if (!name) {
    gfx::CFontObject helvetica = request_;
    helvetica.faceName = "Helvetica";
    name = StandardFontName(helvetica.faceName, bold, request_.italic);
    font_ = library.Realise(helvetica, font_.size);
  }
  font_.stretch = 1;
  CPdfObject& font = writer.GetStandardFont(*name, !fits);
  for (const char32_t c : used_) codes_[c] = {&font, EscapeByte(*ByteOf(c, symbol))};
  return true;
}

bool CFontEntry::UseTrueTypeFont(FontWriter& writer) {
  const bool embedded = mode_ == FontMode::Embedded;
  if (!IsAscii() || (!embedded && mode_ != FontMode::ByName)) return false;
  if (font_.stretch != 1 || (embedded && font_.face->IsSynthesised())) return false;
  const std::optional<gfx::TrueTypeProgram> program = font_.face->GetProgram();
  CPdfObject* font =
      program ? writer.MakeTrueTypeFont(request_, font_, *program, embedded) : nullptr;
  if (font == nullptr) return false;
  for (const char32_t c : used_) codes_[c] = {font, EscapeByte(static_cast<char>(c))};
  return true;
}

// A code is one byte, so many characters take several fonts.
void CFontEntry::UseGlyphFonts(FontWriter& writer, bool type3) {
  const std::u32string all(used_.begin(), used_.end());
  for (std::size_t first = 0; first < all.size(); first += GlyphSet::kCapacity) {
    const GlyphSet set(font_, all.substr(first, GlyphSet::kCapacity));
    CPdfObject& font = type3 ? writer.MakeType3Font(set) : writer.MakeCompactFont(request_, set);
    for (int code = 0; const GlyphSet::Glyph& glyph : set.glyphs) {
      codes_[glyph.character] = {&font, fmt::format("\\{:o}", ++code)};
    }
  }
}

void CPDFInfo::SubstituteFont(gfx::CFontObject& font) const {
  const FontSubstitute* substitute = settings_.FindFontEntry(font.faceName);
  if (substitute == nullptr || substitute->faceName.empty()) return;
  font.replacedFace = std::exchange(font.faceName, substitute->faceName);
  font.pitchAndFamily = 0;
  font.charset = platform::kDefaultCharset;
}

CFontEntry& CPDFInfo::FindFont(const gfx::TextRun& run) {
  const gfx::CFontObject& font = run.request;
  const std::uint8_t charset = CharsetOf(run);
  std::list<CFontEntry>& alike =
      entries_[{platform::ToLower(font.faceName), font.weight, font.italic, charset,
                font.outPrecision, font.quality, font.pitchAndFamily}];
  for (CFontEntry& entry : alike) {
    if (entry.Matches(font)) return entry;
  }
  const FontSubstitute* substitute =
      font.replacedFace.empty() ? nullptr : settings_.FindFontEntry(font.replacedFace);
  return alike.emplace_back(run, platform::IsDoubleByteCharset(charset),
                            substitute != nullptr ? substitute->mode : settings_.embed);
}

void CPDFInfo::CreatePdfFonts(Document& document) {
  FontWriter writer(document);
  for (auto& [key, alike] : entries_) {
    for (CFontEntry& entry : alike) entry.MakePdfFont(writer, library_, settings_);
  }
}

}  // namespace kavolt::pdf
