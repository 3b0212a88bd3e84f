#include "platform/gfx/text_run.h"

#include <numeric>

#include "platform/code_page.h"
#include "platform/unicode.h"

namespace kavolt::gfx {
namespace {

// The bits of the text alignment.
constexpr std::uint32_t kUpdatePosition = 0x01;
constexpr std::uint32_t kRight = 0x02;
constexpr std::uint32_t kCentre = 0x06;
constexpr std::uint32_t kBottom = 0x08;
constexpr std::uint32_t kBaseline = 0x18;

char32_t TakeCharacter(std::string_view& text, std::uint8_t charset) {
  if (charset != platform::kSymbolCharset) {
    return platform::TakeCharacter(text, platform::CharsetToCodePage(charset));
  }
  const auto byte = static_cast<std::uint8_t>(text.front());
  text.remove_prefix(1);
  return byte;
}

char32_t TakeCharacter(std::u16string_view& text, std::uint8_t /*charset*/) {
  return platform::TakeUtf16(text);
}

}  // namespace

TextRun::TextRun(const record::Text& text, const CExtState& state, const Font& realised)
    : request(*state.font),
      font(realised),
      origin(text.reference),
      align(state.textAlign),
      yAxisDown(state.mapping.IsYAxisDown()) {
  if (align & kUpdatePosition) {
    origin = state.logicalToSurface.Invert().value_or(Matrix{}).Apply(state.path.CurrentPoint());
  }
  // A character of several units advances by the sum of theirs.
  const auto decode = [&]<class Unit>(const std::basic_string<Unit>& units) {
    std::basic_string_view<Unit> rest = units.c_str();
    for (auto advance = text.advances.begin(); !rest.empty();) {
      const std::size_t before = rest.size();
      characters.push_back(TakeCharacter(rest, request.charset));
      if (text.advances.empty()) continue;
      const auto end = advance + (before - rest.size());
      advances.push_back(std::accumulate(advance, end, 0.0));
      advance = end;
    }
  };
  std::visit(decode, text.units);
}

double TextRun::AdvanceOf(std::size_t position) const {
  return advances.empty() ? font.Advance(characters[position]) : advances[position];
}

double TextRun::Width() const {
  double width = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) width += AdvanceOf(i);
  return width;
}

Point TextRun::AlignTextOrigin() const {
  Point offset;
  if (align & kRight) offset.x = (align & kCentre) == kCentre ? -Width() / 2 : -Width();
  if ((align & kBaseline) != kBaseline)
    offset.y = align & kBottom ? font.Descent() : -font.Ascent();
  return offset;
}

std::vector<Rect> TextRun::Bars() const {
  std::vector<Rect> bars;
  const auto add = [&](const FontMetrics::Bar& bar) {
    const double top = bar.position * font.Scale();
    bars.push_back({{0, top}, {std::trunc(Width()), top - bar.size * font.Scale()}});
  };
  if (request.underline) add(font.face->Metrics().underline);
  if (request.strikeOut) add(font.face->Metrics().strikeOut);
  return bars;
}

// The escapement turns from the x axis away from the logical y axis, so it is clockwise on the page
// where y is upward.
std::array<Matrix, 3> TextRun::Placement() const {
  return {Matrix::Translation(origin), Matrix::Scale(1, yAxisDown ? -1 : 1),
          Matrix::Rotation(request.escapement * (yAxisDown ? 0.1 : -0.1))};
}

std::optional<Point> TextRun::NextPosition() const {
  if (!(align & kUpdatePosition) || advances.empty()) return std::nullopt;
  if ((align & kCentre) == kCentre) return origin;
  const auto [move, flip, turn] = Placement();
  return turn.Multiply(flip).Multiply(move).Apply({align & kRight ? -Width() : Width(), 0});
}

}  // namespace kavolt::gfx
