#include "platform/gfx/raster_player.h"

namespace kavolt::gfx {
namespace {

Matrix DeviceToPixels(const CEmf& metafile, const Canvas& canvas) {
  return metafile.DeviceToPoints()
      .Multiply(Matrix::Onto(metafile.GetFrameRect()).Invert().value())
      .Multiply(Matrix::Onto(canvas.Bounds()));
}

void AddGlyph(CPathList& path, const CFontSymbol& glyph, bool stroked, const Matrix& toPixels) {
  for (const CFontSymbol::Contour& contour : glyph.contours) {
    const auto at = [&](std::size_t i) { return toPixels.Apply(contour[i]); };
    path.MoveTo(at(0));
    for (std::size_t i = 1; i < contour.size(); i += stroked ? 1 : 3) {
      stroked ? path.LineTo(at(i)) : path.CurveTo(at(i), at(i + 1), at(i + 2));
    }
    stroked ? path.EndFigure() : path.CloseFigure();
  }
}

void AddGlyphs(CPathList& path, const TextRun& run, const Matrix& baselineToPixels) {
  const Font& font = run.font;
  Matrix glyphToBaseline = Matrix::Scale(font.Scale() * font.stretch, font.Scale());
  for (std::size_t i = 0; i < run.characters.size(); ++i) {
    AddGlyph(path, font.face->GetGlyph(run.characters[i]), font.face->IsStroked(),
             glyphToBaseline.Multiply(baselineToPixels));
    glyphToBaseline.eDx += run.AdvanceOf(i);
  }
}

// What is within `size` of the region's edge.
Region Border(const Region& region, Point size) {
  Region inside = region;
  for (const Point corner : Rect{size * -1, size}.Corners()) {
    inside = inside.Combined(region.Moved(Round(corner)), CombineMode::And);
  }
  return region.Combined(inside, CombineMode::Difference);
}

// The mask repeats, and its origin goes with the corner of the source.
bool IsForeground(const record::Blit& blit, Point offset) {
  if (!blit.mask) return true;
  const auto wrap = [](double value, double period) {
    return platform::SaturateTo<std::int32_t>(
        std::clamp(value - period * std::floor(value / period), 0.0, period - 1));
  };
  const Point at = offset + blit.maskOrigin;
  return blit.mask->Sample({wrap(at.x, blit.mask->width), wrap(at.y, blit.mask->height)}) != 0;
}

}  // namespace

RasterPlayer::RasterPlayer(const CEmf& metafile, FontLibrary& fonts, Canvas& canvas)
    : Player(metafile, fonts, DeviceToPixels(metafile, canvas)),
      canvas_(canvas),
      clips_(DeviceToPixels(metafile, canvas), {}, canvas.Bounds()) {}

Coverage RasterPlayer::Cover(const Rect& rect, const Matrix& toPixels) const {
  CPathList quad;
  quad.AddPolygon(rect.Corners(), toPixels);
  return Coverage::OfFill(quad, FillRule::Winding, false, canvas_.Bounds());
}

void RasterPlayer::PaintPath(Paint paint, bool /*bracketed*/) {
  const CExtState& state = State();
  const Rop3 rop = ToRop3(state.rop2);
  if (Fills(paint) && state.brush && state.brush->style != CBrushObject::Style::Null) {
    canvas_.Paint(Coverage::OfFill(state.path, state.fillRule, false, canvas_.Bounds()), Clip(),
                  Ink(state.brush.get(), state), rop);
  }
  if (Strokes(paint) && state.pen && state.pen->style != CPenObject::Style::Null) {
    canvas_.Paint(Coverage::OfStroke(state.path, *state.pen, state.miterLimit,
                                     state.logicalToSurface, canvas_.Bounds()),
                  Clip(), Ink(&state.pen->brush, state), rop);
  }
}

void RasterPlayer::DrawText(const record::Text& text, const TextRun& run) {
  const CExtState& state = State();
  Matrix toPixels = state.logicalToSurface;
  for (const Matrix& step : run.Placement()) toPixels = step.Multiply(toPixels);
  toPixels = Matrix::Translation(run.AlignTextOrigin()).Multiply(toPixels);
  const auto addText = [&](CPathList& path) {
    AddGlyphs(path, run, toPixels);
    for (const Rect& bar : run.Bars()) path.AddPolygon(bar.Corners(), toPixels);
  };
  if (state.path.IsOpen()) return Path().AddApart([&] { addText(Path()); });

  ShadowDC clips = clips_.Innermost();
  if (text.clipped) {
    clips.Apply({.type = RecordType::IntersectClipRect, .rects = std::vector{text.rect}}, state);
  }
  const auto paint = [&](const Coverage& mask, Color color) {
    canvas_.Paint(mask, clips.GetClip().get(), Ink(state.ResolveColor(color)), Rop3::PatternCopy);
  };
  if (text.opaque) paint(Cover(text.rect, state.logicalToSurface), state.backgroundColor);
  if (state.opaqueBackground) paint(Cover(run.Cell(), toPixels), state.backgroundColor);

  CPathList shapes;
  addText(shapes);
  paint(run.font.face->IsStroked()
            ? Coverage::OfStroke(shapes, {}, state.miterLimit, {}, canvas_.Bounds())
            : Coverage::OfFill(shapes, FillRule::Winding, true, canvas_.Bounds()),
        state.textColor);
}

// Each pixel takes the source pixel under its centre.
void RasterPlayer::DrawBitmap(const record::Blit& blit) {
  const CExtState& state = State();
  const Matrix toPixels = blit.placement.Multiply(state.logicalToSurface);
  const Matrix toUnitSquare = toPixels.Invert().value();
  const Point size = blit.bitmap ? Point(IntPoint{blit.source.Width(), blit.source.Height()})
                                 : Point{blit.placement.eM11, blit.placement.eM22};
  const std::vector<Color> palette =
      blit.bitmap ? state.PaletteOf(*blit.bitmap) : std::vector<Color>();
  const Ink ink(state.brush.get(), state);

  canvas_.ForEachPixel(
      Round(toPixels.BoundsOf(kUnitSquare)), Clip(), [&](IntPoint at, Color& pixel) {
        const Point unit = toUnitSquare.Apply(Point(at) + Point{0.5, 0.5});
        if (!(unit.x >= 0 && unit.x < 1 && unit.y >= 0 && unit.y < 1)) return;
        const Point offset{std::floor(unit.x * size.x), std::floor(unit.y * size.y)};
        const Rop3 rop = IsForeground(blit, offset) ? blit.rop : blit.backgroundRop;
        const std::optional<Color> pattern = UsesPattern(rop) ? ink.At(at) : kBlack;
        if (!pattern || (UsesSource(rop) && !blit.bitmap)) return;
        const Color source =
            blit.bitmap ? ColorAt(*blit.bitmap, palette, Round(Rect(blit.source).from + offset))
                        : kBlack;
        pixel = Mix(rop, *pattern, source, pixel);
      });
}

void RasterPlayer::DrawRegion(const record::RegionPaint& region) {
  const CExtState& state = State();
  Region area(region.rects);
  if (region.type == RecordType::FrameRgn) area = Border(area, region.frameSize);
  CPathList path;
  for (const Rect rect : area.Rects()) path.AddPolygon(rect.Corners(), state.logicalToSurface);
  const Coverage mask = Coverage::OfFill(path, FillRule::Winding, false, canvas_.Bounds());
  if (region.type == RecordType::InvertRgn) {
    canvas_.Paint(mask, Clip(), Ink(kBlack), Rop3::Invert);
  } else {
    canvas_.Paint(mask, Clip(), Ink(BrushOf(region), state), ToRop3(state.rop2));
  }
}

void RasterPlayer::SetPixel(const record::Pixel& pixel) {
  const Rect square = State().logicalToSurface.BoundsOf({pixel.at, Point(pixel.at) + Point{1, 1}});
  const Color color = State().ResolveColor(pixel.color);
  canvas_.ForEachPixel(Round(square.Including(square.from + Point{1, 1})), Clip(),
                       [&](IntPoint, Color& target) { target = color; });
}

void RasterPlayer::FloodFill(const record::FloodFill& fill) {
  const CExtState& state = State();
  const Coverage mask = canvas_.Flood(Round(state.logicalToSurface.Apply(fill.at)),
                                      state.ResolveColor(fill.color), fill.coversColor, Clip());
  canvas_.Paint(mask, Clip(), Ink(state.brush.get(), state), ToRop3(state.rop2));
}

}  // namespace kavolt::gfx
