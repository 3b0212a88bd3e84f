#include "platform/gfx/canvas.h"

namespace kavolt::gfx {
namespace {

constexpr std::int32_t kHatchPeriod = 8;

std::int32_t Wrap(std::int64_t value, std::int32_t period) {
  return static_cast<std::int32_t>((value % period + period) % period);
}

bool IsOnHatchLine(Hatch hatch, std::int32_t x, std::int32_t y) {
  const bool falling = x == y;
  const bool rising = x + y == kHatchPeriod - 1;
  const bool onLine[] = {y == 0, x == 0, falling, rising, x == 0 || y == 0, falling || rising};
  return onLine[static_cast<int>(hatch)];
}

Color Blend(Color under, Color over, int coverage) {
  const auto blend = [&](int a, int b) { return a + (b - a) * coverage / Coverage::kFull; };
  return Rgb(blend(Red(under), Red(over)), blend(Green(under), Green(over)),
             blend(Blue(under), Blue(over)));
}

}  // namespace

Ink::Ink(const CBrushObject* brush, const CExtState& state) : origin_(state.brushOrigin) {
  if (brush == nullptr || (brush->IsPattern() && !brush->pattern)) {
    brush_.style = CBrushObject::Style::Null;
    return;
  }
  brush_ = *brush;
  brush_.color = state.ResolveColor(brush->color);
  if (brush->IsPattern()) palette_ = state.PaletteOf(*brush);
  if (state.opaqueBackground) betweenLines_ = state.ResolveColor(state.backgroundColor);
}

std::optional<Color> Ink::At(IntPoint pixel) const {
  const auto inTile = [&](std::int32_t width, std::int32_t height) {
    return IntPoint{Wrap(std::int64_t{pixel.x} - origin_.x, width),
                    Wrap(std::int64_t{pixel.y} - origin_.y, height)};
  };
  switch (brush_.style) {
    case CBrushObject::Style::Solid:
      return brush_.color;
    case CBrushObject::Style::Null:
      return std::nullopt;
    case CBrushObject::Style::Hatched: {
      const IntPoint at = inTile(kHatchPeriod, kHatchPeriod);
      return IsOnHatchLine(brush_.hatch, at.x, at.y) ? brush_.color : betweenLines_;
    }
    default:
      const Bitmap& tile = *brush_.pattern;
      return ColorAt(tile, palette_, inTile(tile.width, tile.height));
  }
}

std::vector<IntRect> Canvas::VisibleParts(const IntRect& area, const Region* clip) const {
  const Region region(area.Intersection(bounds_));
  return clip == nullptr ? region.Rects() : region.Combined(*clip, CombineMode::And).Rects();
}

void Canvas::Paint(const Coverage& mask, const Region* clip, const Ink& ink, Rop3 rop) {
  ForEachPixel(mask.Area(), clip, [&](IntPoint at, Color& pixel) {
    const std::uint8_t coverage = mask.At(at);
    if (coverage == 0) return;
    const std::optional<Color> pattern = ink.At(at);
    if (!pattern) return;
    const Color mixed = Mix(rop, *pattern, kBlack, pixel);
    pixel = coverage == Coverage::kFull ? mixed : Blend(pixel, mixed, coverage);
  });
}

Coverage Canvas::Flood(IntPoint start, Color color, bool ofColor, const Region* clip) {
  Coverage open(bounds_);
  ForEachPixel(bounds_, clip, [&](IntPoint at, Color pixel) {
    if ((pixel == color) == ofColor) open.Cover(at);
  });
  Coverage reached(bounds_);
  std::vector<IntPoint> front;
  const auto visit = [&](IntPoint at) {
    if (!bounds_.Contains(at) || open.At(at) == 0 || reached.At(at) != 0) return;
    reached.Cover(at);
    front.push_back(at);
  };
  for (visit(start); !front.empty();) {
    const auto [x, y] = front.back();
    front.pop_back();
    for (const IntPoint next : {IntPoint{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}})
      visit(next);
  }
  return reached;
}

Bitmap Canvas::Cut(const IntRect& area) const {
  Bitmap piece{area.Width(), area.Height()};
  piece.samples.resize(piece.GetRowBytes() * piece.height);
  for (std::int32_t y = 0; y < piece.height; ++y) {
    for (std::int32_t x = 0; x < piece.width; ++x) {
      piece.SetSample({x, y}, At({area.left + x, area.top + y}));
    }
  }
  return piece;
}

}  // namespace kavolt::gfx
