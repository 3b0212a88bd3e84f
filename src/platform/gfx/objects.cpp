#include "platform/gfx/objects.h"

#include <cmath>

namespace kavolt::gfx {
namespace {

std::vector<double> DashLengths(const CPenObject& pen) {
  using Style = CPenObject::Style;
  using Lengths = std::vector<double>;
  switch (pen.style) {
    case Style::Dash:
      return pen.geometric ? Lengths{3, 1} : Lengths{12, 6};
    case Style::Dot:
      return pen.geometric ? Lengths{1, 1} : Lengths{3, 3};
    case Style::DashDot:
      return pen.geometric ? Lengths{3, 1, 1, 1} : Lengths{9, 6, 3, 6};
    case Style::DashDotDot:
      return pen.geometric ? Lengths{3, 1, 1, 1, 1, 1} : Lengths{9, 3, 3, 3, 3, 3};
    case Style::Alternate:
      return pen.geometric ? Lengths{} : Lengths{1, 1};
    case Style::User: {
      Lengths lengths = pen.userDashes;
      if (std::ranges::all_of(lengths, [](double length) { return length == 0; })) return {};
      if (lengths.size() % 2 != 0) lengths.push_back(0);
      return lengths;
    }
    default:
      return {};
  }
}

GraphicObject StockBrush(std::uint8_t gray, CBrushObject::Style style = {}) {
  return std::make_shared<const CBrushObject>(CBrushObject{style, Rgb(gray, gray, gray)});
}

GraphicObject StockPen(Color color, CPenObject::Style style = {}) {
  return std::make_shared<const CPenObject>(CPenObject{style, 1, {.color = color}});
}

GraphicObject StockPalette() {
  return std::make_shared<CPaletteObject>(
      CPaletteObject{{0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                      0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                      0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF}});
}

}  // namespace

// The standard styles' tables are in units of the width, but a user style's entries are in logical
// units already; they are taken into the same units, so that the cap correction below is a width.
DashPattern CPenObject::GetDashes() const {
  DashPattern dashes{DashLengths(*this)};
  if (dashes.lengths.empty()) return dashes;
  const double scale = std::abs(width);
  if (style == Style::User && scale != 0) {
    for (double& length : dashes.lengths) length /= scale;
  }
  for (std::size_t i = 0; cap == LineCap::Round && i < dashes.lengths.size(); i += 2) {
    if (dashes.lengths[i] < 1) continue;
    dashes.lengths[i] -= 1;
    dashes.lengths[i + 1] += 1;
  }
  if (cap == LineCap::Square) dashes.phase = 0.5;
  if (scale != 0) {
    for (double& length : dashes.lengths) length *= scale;
    dashes.phase *= scale;
  }
  return dashes;
}

LineCap CPenObject::GetLineCap() const {
  return cap == LineCap::Square && !DashLengths(*this).empty() ? LineCap::Butt : cap;
}

GraphicObject MakeStockObject(StockObject number, double pixelsPerMillimetre) {
  const auto font = [&](const char* face, int displayPixels, std::int32_t weight,
                        std::uint8_t pitch) -> GraphicObject {
    constexpr double kMillimetresPerDisplayPixel = kMillimetresPerInch / 96;
    const double height = displayPixels * kMillimetresPerDisplayPixel * pixelsPerMillimetre;
    return std::make_shared<const CFontObject>(
        CFontObject{.height = std::max(platform::SaturateTo<std::int32_t>(height), 1),
                    .weight = weight,
                    .pitchAndFamily = pitch,
                    .faceName = face});
  };
  switch (number) {
    case StockObject::WhiteBrush:
      return StockBrush(255);
    case StockObject::LightGrayBrush:
      return StockBrush(192);
    case StockObject::GrayBrush:
      return StockBrush(128);
    case StockObject::DarkGrayBrush:
      return StockBrush(96);
    case StockObject::BlackBrush:
      return StockBrush(0);
    case StockObject::NullBrush:
      return StockBrush(0, CBrushObject::Style::Null);
    case StockObject::WhitePen:
      return StockPen(kWhite);
    case StockObject::BlackPen:
      return StockPen(kBlack);
    case StockObject::NullPen:
      return StockPen(kBlack, CPenObject::Style::Null);
    case StockObject::OemFixedFont:
      return font("Terminal", 12, CFontObject::kNormalWeight, CFontObject::kFixedPitch);
    case StockObject::AnsiFixedFont:
      return font("Courier", 13, CFontObject::kNormalWeight, CFontObject::kFixedPitch);
    case StockObject::SystemFixedFont:
      return font("Fixedsys", 15, CFontObject::kNormalWeight, CFontObject::kFixedPitch);
    case StockObject::AnsiVariableFont:
    case StockObject::DefaultGuiFont:
      return font("MS Sans Serif", 13, CFontObject::kNormalWeight, 0);
    case StockObject::SystemFont:
    case StockObject::DeviceDefaultFont:
      return font("System", 16, CFontObject::kBoldWeight, 0);
    case StockObject::DefaultPalette:
      return StockPalette();
  }
  return {};
}

}  // namespace kavolt::gfx
