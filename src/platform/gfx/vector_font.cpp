#include "platform/gfx/vector_font.h"

#include "platform/code_page.h"

namespace kavolt::gfx {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::MalformedData;

// Offsets in a font resource.
enum Field {
  kVersion = 0,
  kType = 66,
  kVerticalResolution = 70,
  kHorizontalResolution = 72,
  kAscent = 74,
  kInternalLeading = 76,
  kExternalLeading = 78,
  kPixelWidth = 86,
  kPixelHeight = 88,
  kFirstCharacter = 95,
  kLastCharacter = 96,
  kDefaultCharacter = 97,
  kFaceOffset = 105,
  kBitsOffset = 113,
  kCharacterTable = 117,
};

template <class T = std::uint16_t>
T ReadAt(ByteReader reader, std::uint64_t offset) {
  reader.Seek(offset);
  return reader.Read<T>();
}

std::vector<CFontSymbol::Contour> ReadStrokes(ByteReader data) {
  constexpr std::int8_t kPenUp = -128;
  std::vector<CFontSymbol::Contour> strokes;
  Point pen;
  while (data.Remaining() >= 2) {
    const auto dx = data.Read<std::int8_t>();
    if (dx == kPenUp) {
      strokes.emplace_back();
      continue;
    }
    if (strokes.empty()) strokes.push_back({pen});
    pen = pen + IntPoint{dx, data.Read<std::int8_t>()};
    strokes.back().push_back(pen);
  }
  std::erase_if(strokes, [](const auto& stroke) { return stroke.empty(); });
  return strokes;
}

// The strokes of a character end where those of the next begin.
std::vector<CFontSymbol> ReadGlyphs(const ByteReader& resource, int count) {
  const int fixedWidth = ReadAt(resource, kPixelWidth);
  const int entrySize = fixedWidth != 0 ? 2 : 4;
  const std::uint64_t bits = ReadAt<std::uint32_t>(resource, kBitsOffset);
  std::vector<CFontSymbol> glyphs;
  for (int i = 0; i < count; ++i) {
    const int entry = kCharacterTable + i * entrySize;
    const std::uint64_t start = ReadAt(resource, entry);
    const std::uint64_t end = ReadAt(resource, entry + entrySize);
    const double width = fixedWidth != 0 ? fixedWidth : ReadAt(resource, entry + 2);
    glyphs.push_back({width, ReadStrokes(resource.Slice(bits + start, end - start))});
  }
  return glyphs;
}

std::optional<StrokeFont> ReadStrokeFont(const ByteReader& resource) try {
  constexpr int kStrokeVersion = 0x100;
  if (ReadAt(resource, kType) == 0 || ReadAt(resource, kVersion) != kStrokeVersion) return {};
  StrokeFont font{
      .ascent = ReadAt(resource, kAscent),
      .emHeight = ReadAt(resource, kPixelHeight) - ReadAt(resource, kInternalLeading),
      .externalLeading = ReadAt(resource, kExternalLeading),
      .aspect = static_cast<double>(ReadAt(resource, kVerticalResolution)) /
                std::max<int>(ReadAt(resource, kHorizontalResolution), 1),
      .firstCharacter = ReadAt<std::uint8_t>(resource, kFirstCharacter),
      .defaultCharacter = ReadAt<std::uint8_t>(resource, kDefaultCharacter),
  };
  font.glyphs = ReadGlyphs(
      resource, ReadAt<std::uint8_t>(resource, kLastCharacter) - font.firstCharacter + 1);
  std::uint64_t name = ReadAt<std::uint32_t>(resource, kFaceOffset);
  while (const char letter = name == 0 ? '\0' : ReadAt<char>(resource, name++)) {
    font.faceName.push_back(letter);
  }
  if (font.emHeight <= 0 || font.glyphs.empty()) return {};
  return font;
} catch (const MalformedData&) {
  return {};
}

// Positioned at the alignment shift with which the resource table starts.
ByteReader FindResourceTable(Bytes bytes) {
  constexpr int kNewHeaderOffset = 60;
  constexpr int kResourceTableOffset = 36;
  ByteReader file(bytes);
  const std::uint64_t header = ReadAt<std::uint32_t>(file, kNewHeaderOffset);
  if (platform::AsText(file.Take(2)) != "MZ" ||
      platform::AsText(file.Slice(header, 2).Take(2)) != "NE") {
    throw MalformedData("not a 16-bit executable");
  }
  file.Seek(header + ReadAt(file, header + kResourceTableOffset));
  return file;
}

}  // namespace

std::vector<StrokeFont> ReadStrokeFonts(Bytes file) {
  constexpr int kFontResource = 8;
  constexpr std::size_t kMaxFonts = 64;  // since entries may all point to the same bytes
  std::vector<StrokeFont> fonts;
  try {
    ByteReader table = FindResourceTable(file);
    const int shift = table.Read<std::uint16_t>() % 32;
    while (const int type = shift == 0 ? 0 : table.Read<std::uint16_t>()) {
      int count = table.Read<std::uint16_t>();
      table.Skip(4);
      for (; count > 0 && fonts.size() < kMaxFonts; --count) {
        const std::uint64_t offset = std::uint64_t{table.Read<std::uint16_t>()} << shift;
        table.Skip(10);
        if ((type & 0x7FFF) != kFontResource || offset > file.size()) continue;
        if (auto font = ReadStrokeFont(ByteReader(file.subspan(offset)))) {
          fonts.push_back(std::move(*font));
        }
      }
    }
  } catch (const MalformedData&) {
    // The fonts before the damage can be used.
  }
  return fonts;
}

CVectorFont::CVectorFont(const StrokeFont& strokes, bool italic) : strokes_(strokes) {
  const double scale = static_cast<double>(metrics_.unitsPerEm) / strokes.emHeight;
  metrics_.ascent = strokes.ascent * scale;
  metrics_.descent = std::max(metrics_.unitsPerEm - metrics_.ascent, 0.0);
  const int upperHalf = strokes.ascent - strokes.ascent / 2;  // the larger half of an odd ascent
  metrics_.strikeOut.position = upperHalf * scale;
  metrics_.underline.position = -strokes.externalLeading * scale;
  metrics_.italicAngle = italic ? kSyntheticItalicAngle : 0;
  toEm_ = Matrix{scale * strokes.aspect, 0, 0, -scale, 0, metrics_.ascent}.Multiply(
      {1, 0, std::tan(metrics_.italicAngle * kRadiansPerDegree), 1, 0, 0});
  for (const CFontSymbol& glyph : strokes.glyphs) {
    for (const CFontSymbol::Contour& stroke : glyph.contours) {
      for (const Point point : stroke) metrics_.box = metrics_.box.Including(toEm_.Apply(point));
    }
  }
}

CFontSymbol CVectorFont::LoadOutline(char32_t character) {
  const auto indexOf = [&](int code) -> std::size_t { return code - strokes_.firstCharacter; };
  const auto code = platform::EncodeCharacter(character, platform::kSystemCodePage);
  std::size_t index = indexOf(code ? static_cast<std::uint8_t>(code->front()) : -1);
  if (index >= strokes_.glyphs.size()) index = indexOf(strokes_.defaultCharacter);
  if (index >= strokes_.glyphs.size()) index = 0;

  CFontSymbol glyph = strokes_.glyphs[index];
  glyph.advance = std::trunc(glyph.advance * toEm_.eM11);
  for (CFontSymbol::Contour& stroke : glyph.contours) {
    for (Point& point : stroke) point = toEm_.Apply(point);
  }
  return glyph;
}

}  // namespace kavolt::gfx
