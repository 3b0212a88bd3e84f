#include "platform/gfx/font_library.h"

#include <stdexcept>

#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::gfx {
namespace {

// The family to use when the one named is not installed.
const char* FallbackFamily(const CFontObject& font) {
  const int family = font.pitchAndFamily & CFontObject::kFamilyMask;
  if ((font.pitchAndFamily & CFontObject::kPitchMask) == CFontObject::kFixedPitch ||
      family == CFontObject::kModernFamily) {
    return "Liberation Mono";
  }
  return family == CFontObject::kRomanFamily ? "Liberation Serif" : "Liberation Sans";
}

// Weighted by the frequency of letters in English text, as metafiles mean it. The value that newer
// fonts store is a plain mean over all their glyphs, and much larger.
double AverageWidth(const Font& font) {
  constexpr int kPerThousand[] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                  56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
  constexpr int kBlanksPerThousand = 166;
  double sum = kBlanksPerThousand * font.Advance(U' ');
  for (char32_t letter = U'a'; const int weight : kPerThousand) {
    sum += weight * font.Advance(letter++);
  }
  return sum / 1000;
}

// A width that is the natural one but for rounding does not stretch.
double StretchFor(const Font& natural, double width) {
  constexpr double kTolerance = 0.05;
  constexpr double kMaxStretch = 8;
  const double average = AverageWidth(natural);
  if (average <= 0 || std::abs(width - average) < std::max(1.0, kTolerance * average)) return 1;
  return std::min(width / average, kMaxStretch);
}

}  // namespace

bool IsSymbolFont(const CFontObject& font) {
  return font.charset == platform::kSymbolCharset ||
         platform::EqualsNoCase(font.faceName, "Symbol") ||
         platform::EqualsNoCase(font.faceName, "ZapfDingbats");
}

Font FontLibrary::Realise(const CFontObject& request, double defaultSize) {
  Font font{FindStrokeFont(request), defaultSize, 1};
  if (font.face == nullptr) font.face = &FindOutlineFont(request);
  const FontMetrics& metrics = font.face->Metrics();
  const double height = request.height;
  if (height < 0) font.size = -height;
  if (height > 0) {
    const double emsPerCell = metrics.unitsPerEm / (metrics.ascent + metrics.descent);
    font.size = std::max(std::round(height * emsPerCell), 1.0);
  }
  if (request.width != 0) font.stretch = StretchFor(font, std::abs(1.0 * request.width));
  return font;
}

const FontCatalog& FontLibrary::Catalog() {
  if (catalog_) return *catalog_;
  catalog_ = FontCatalog::Current();
  for (const std::filesystem::path& path : catalog_->ResourceFiles()) {
    const std::string file = useStrokeFonts_ ? platform::ReadFile(path).value_or("") : "";
    for (const StrokeFont& font : ReadStrokeFonts(platform::AsBytes(file))) {
      strokeFonts_.emplace(font.faceName, font);
    }
  }
  return *catalog_;
}

CBaseFont* FontLibrary::FindStrokeFont(const CFontObject& request) {
  Catalog();
  const auto strokes = strokeFonts_.find(request.faceName);
  if (strokes == strokeFonts_.end()) return nullptr;
  return &vectorFaces_
              .try_emplace({request.faceName, request.italic}, strokes->second, request.italic)
              .first->second;
}

CTrueTypeFont& FontLibrary::FindOutlineFont(const CFontObject& request) {
  const FontQuery query{request.faceName, FallbackFamily(request), request.weight, request.italic};
  const CTrueTypeFont::Style style{request.IsBold(), request.italic, IsSymbolFont(request)};
  CTrueTypeFont*& match = matches_[{query, style}];
  if (match == nullptr) match = Open(query, style, std::nullopt);
  if (match == nullptr) throw std::runtime_error("no font is installed");
  return *match;
}

CTrueTypeFont* FontLibrary::Open(const FontQuery& query, CTrueTypeFont::Style style,
                                 std::optional<char32_t> character) {
  const std::optional<FontFile> file = Catalog().Match(query, character);
  if (!file) return nullptr;
  const auto fallback = [this, query, style](char32_t missing) {
    return Open(query, {style.bold, style.italic, false}, missing);
  };
  try {
    return &outlineFaces_.try_emplace({*file, style}, freeType_, *file, style, fallback)
                .first->second;
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

}  // namespace kavolt::gfx
