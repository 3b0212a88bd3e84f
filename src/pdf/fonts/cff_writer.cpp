#include "pdf/fonts/cff_writer.h"

#include "pdf/writer/syntax.h"

namespace kavolt::pdf {
namespace {

using Bytes = std::string;

constexpr int kStandardStrings = 391;

// The values above 0xFF are the operators of two bytes.
enum class DictOp {
  FontBBox = 5,
  Charset = 15,
  Encoding = 16,
  CharStrings = 17,
  Private = 18,
  IsFixedPitch = 0xC01,
  ItalicAngle = 0xC02,
  UnderlinePosition = 0xC03,
  UnderlineThickness = 0xC04,
  PaintType = 0xC05,
  FontMatrix = 0xC07,
};

enum class GlyphOp : char { RLineTo = 5, RRCurveTo = 8, EndChar = 14, RMoveTo = 21 };

void AppendBigEndian(Bytes& out, std::size_t value, int size) {
  while (size-- > 0) out.push_back(static_cast<char>(value >> 8 * size));
}

int OffsetSize(std::size_t largest) {
  int size = 1;
  while ((largest >>= 8) != 0) ++size;
  return size;
}

// Charstrings and dictionaries share all forms but the longest.
void AppendInteger(Bytes& out, std::int32_t value) {
  if (value >= -107 && value <= 107) {
    AppendBigEndian(out, value + 139, 1);
  } else if (value >= -1131 && value <= 1131) {
    AppendBigEndian(out, ((value > 0 ? 247 : 251) << 8) + std::abs(value) - 108, 2);
  } else {
    const bool isShort = value == static_cast<std::int16_t>(value);
    out.push_back(isShort ? 28 : 29);
    AppendBigEndian(out, static_cast<std::uint32_t>(value), isShort ? 2 : 4);
  }
}

// Two characters to a byte, closed by the nibble 0xF.
void AppendReal(Bytes& out, double value) {
  if (value == gfx::Round(value)) return AppendInteger(out, gfx::Round(value));
  const auto nibble = [](char c) {
    return c == '.' ? 0xA : c == '-' ? 0xE : c == ' ' ? 0xF : c - '0';
  };
  const std::string text = FormatReal(value) + "  ";
  out.push_back(30);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    out.push_back(static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1])));
  }
}

void AppendIndex(Bytes& out, const std::vector<Bytes>& items) {
  AppendBigEndian(out, items.size(), 2);
  if (items.empty()) return;
  Bytes data;
  std::vector<std::size_t> offsets{1};
  for (const Bytes& item : items) offsets.push_back(1 + data.append(item).size());
  const int size = OffsetSize(offsets.back());
  AppendBigEndian(out, size, 1);
  for (const std::size_t offset : offsets) AppendBigEndian(out, offset, size);
  out += data;
}

class CharString {
 public:
  CharString(const gfx::CFontSymbol& glyph, bool stroked) {
    if (!glyph.contours.empty()) AppendNumber(glyph.advance);
    for (const gfx::CFontSymbol::Contour& contour : glyph.contours) {
      Append(GlyphOp::RMoveTo, {contour.front()});
      stroked ? AppendStroke(contour) : AppendCurves(contour);
    }
    Append(GlyphOp::EndChar, {});
  }

  Bytes Take() { return std::move(bytes_); }

 private:
  void AppendNumber(double value) {
    AppendInteger(bytes_, platform::SaturateTo<std::int16_t>(value));
  }

  // The steps are taken between rounded points, so that their errors do not add up.
  void Append(GlyphOp op, std::initializer_list<gfx::Point> points) {
    for (const gfx::Point exact : points) {
      const gfx::Point point = gfx::Round(exact);
      AppendNumber(point.x - current_.x);
      AppendNumber(point.y - current_.y);
      current_ = point;
    }
    bytes_.push_back(static_cast<char>(op));
  }

  void AppendCurves(const gfx::CFontSymbol::Contour& points) {
    for (std::size_t i = 1; i < points.size(); i += 3) {
      Append(GlyphOp::RRCurveTo, {points[i], points[i + 1], points[i + 2]});
    }
  }

  // Every path gets closed, so a stroke returns the way it came.
  void AppendStroke(const gfx::CFontSymbol::Contour& points) {
    for (std::size_t i = 1; i < points.size(); ++i) Append(GlyphOp::RLineTo, {points[i]});
    for (std::size_t i = points.size(); i-- > 0;) Append(GlyphOp::RLineTo, {points[i]});
  }

  Bytes bytes_;
  gfx::Point current_;
};

struct Offsets {
  double charset = 0;
  double encoding = 0;
  double charStrings = 0;
  double end = 0;  // where the empty Private DICT is

  bool operator==(const Offsets&) const = default;
};

Bytes TopDict(const GlyphSet& font, const Offsets& offsets) {
  constexpr double kStrokedPaint = 2;
  constexpr gfx::FontMetrics::Bar kDefaultUnderline{-100, 50};
  Bytes dict;
  const auto add = [&](DictOp op, std::initializer_list<double> operands) {
    for (const double operand : operands) AppendReal(dict, operand);
    AppendBigEndian(dict, static_cast<int>(op), OffsetSize(static_cast<int>(op)));
  };
  const gfx::FontMetrics& metrics = font.metrics;
  const auto [position, size] = metrics.underline;
  if (metrics.fixedPitch) add(DictOp::IsFixedPitch, {1});
  if (font.stroked) add(DictOp::PaintType, {kStrokedPaint});
  if (metrics.italicAngle != 0) add(DictOp::ItalicAngle, {-metrics.italicAngle});
  if (position != kDefaultUnderline.position) add(DictOp::UnderlinePosition, {position});
  if (size != kDefaultUnderline.size) add(DictOp::UnderlineThickness, {size});
  add(DictOp::FontBBox, {font.box.from.x, font.box.from.y, font.box.to.x, font.box.to.y});
  const double scale = 1.0 / metrics.unitsPerEm;
  add(DictOp::FontMatrix, {scale, 0, 0, scale, 0, 0});
  add(DictOp::Charset, {offsets.charset});
  add(DictOp::Encoding, {offsets.encoding});
  add(DictOp::CharStrings, {offsets.charStrings});
  add(DictOp::Private, {0, offsets.end});
  return dict;
}

}  // namespace

std::string MakeCffProgram(const std::string& name, const GlyphSet& font) {
  std::vector<Bytes> strings;
  std::vector<Bytes> charStrings{CharString({}, false).Take()};  // .notdef
  Bytes charset(1, 0);                                           // format 0
  Bytes encoding{0, static_cast<char>(font.glyphs.size())};      // format 0
  for (const GlyphSet::Glyph& glyph : font.glyphs) {
    AppendBigEndian(charset, kStandardStrings + strings.size(), 2);
    AppendBigEndian(encoding, charStrings.size(), 1);
    strings.push_back(glyph.GetSymbolName());
    charStrings.push_back(CharString(glyph.symbol, font.stroked).Take());
  }

  // The offsets take more bytes as they grow, and so move what they point to. They only ever
  // grow from pass to pass, and soon settle.
  for (Offsets assumed;;) {
    Bytes program{1, 0, 4,
                  static_cast<char>(OffsetSize(static_cast<std::size_t>(assumed.end) + 1))};
    const auto here = [&] { return static_cast<double>(program.size()); };
    AppendIndex(program, {name});
    AppendIndex(program, {TopDict(font, assumed)});
    AppendIndex(program, strings);
    AppendIndex(program, {});  // global subroutines
    Offsets found{.charset = here()};
    program += charset;
    found.encoding = here();
    program += encoding;
    found.charStrings = here();
    AppendIndex(program, charStrings);
    found.end = here();
    if (found == assumed) return program;
    assumed = found;
  }
}

}  // namespace kavolt::pdf
