#include "pdf/settings.h"

#include "coreutil/number_text.h"
#include "platform/ini_file.h"

namespace kavolt::pdf {
namespace {

template <class Enum>
void ReadChoice(std::string_view text, Enum last, Enum& setting) {
  const std::int32_t value = coreutil::LeadingInteger(text);
  if (!text.empty() && value >= 0 && value <= static_cast<int>(last)) setting = Enum{value};
}

// "face name" or "face name,mode"
FontSubstitute ReadSubstitute(std::string_view text, FontMode mode) {
  const std::size_t comma = text.find(',');
  if (comma != text.npos) ReadChoice(text.substr(comma + 1), FontMode::StandardOnly, mode);
  return {std::string(text.substr(0, comma)), mode};
}

}  // namespace

CPDFAttr CPDFAttr::Load(const std::filesystem::path& path) {
  const platform::IniFile file = platform::IniFile::Load(path).value_or(platform::IniFile());
  std::string_view section;
  const auto text = [&](std::string_view key) { return file.Value(section, key).value_or(""); };
  const auto isOn = [&](std::string_view key) { return coreutil::LeadingInteger(text(key)) != 0; };
  CPDFAttr settings;

  section = "PDF";
  ReadChoice(text("Color Translation"), ColorTranslation::InvertedGray, settings.colorTranslation);
  ReadChoice(text("DestRastOper"), RasterHandling::WholePage, settings.destRastOper);
  if (const auto resolution = file.Value(section, "DestRastOperRes")) {
    settings.destRastOperRes = std::max(coreutil::LeadingNumber(*resolution), 1.0);
  }
  settings.background = isOn("Background");

  section = "Compression";
  ReadChoice(text("ClrImageCompression"), ColorCompression::Flate, settings.clrImageCompression);
  ReadChoice(text("MnImageCompression"), PaletteCompression::Flate, settings.mnImageCompression);
  settings.textCompression = isOn("TextCompression");
  settings.asciiEncoding = isOn("ASCIIEncoding");

  section = "Fonts";
  ReadChoice(text("Embed"), FontMode::Glyphs, settings.embed);
  settings.trueType = isOn("TrueType");
  settings.fontSubstitution = isOn("Font Substitution");
  settings.outlineMode = isOn("OutlineMode");
  if (const auto width = text("StrokeWidth"); !width.empty()) {
    settings.strokeWidth = coreutil::LeadingInteger(width);
  }

  for (const auto& [face, substitute] : file.Entries("FontTable")) {
    settings.fontTable.emplace(face, ReadSubstitute(substitute, settings.embed));
  }
  return settings;
}

const FontSubstitute* CPDFAttr::FindFontEntry(std::string_view faceName) const {
  const auto entry = fontTable.find(faceName);
  return fontSubstitution && entry != fontTable.end() ? &entry->second : nullptr;
}

int CPDFAttr::TranslatedComponents(bool grayImage) const {
  return IsGrayPage() || (grayImage && colorTranslation == ColorTranslation::InvertedGrays) ? 1 : 3;
}

void CPDFAttr::TranslateRGB(gfx::Color color, bool grayImage, std::string& samples) const {
  using namespace gfx;
  if (TranslatedComponents(grayImage) == 1) {
    const int gray = (30 * Red(color) + 59 * Green(color) + 11 * Blue(color) + 50) / 100;
    samples.push_back(static_cast<char>(colorTranslation == ColorTranslation::Gray ? gray : ~gray));
    return;
  }
  if (colorTranslation == ColorTranslation::Inverted) color = Inverse(color);
  for (const char component : {Red(color), Green(color), Blue(color)}) samples.push_back(component);
}

}  // namespace kavolt::pdf
