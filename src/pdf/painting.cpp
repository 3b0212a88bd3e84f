// How the device context strokes and fills.

#include "pdf/device_context.h"

namespace kavolt::pdf {
namespace {

using gfx::CBrushObject;
using gfx::Rop2;

// Old readers limit the size of a path.
constexpr std::size_t kRectsPerFill = 250;

// These two modes paint with the stock objects of their colour, whatever is selected.
template <class Object>
const Object* ObjectUnder(Rop2 mode, const Object* selected, const Object& black,
                          const Object& white) {
  if (mode == Rop2::Black) return &black;
  if (mode == Rop2::White) return &white;
  const bool paints = mode != Rop2::Nop && selected && selected->style != Object::Style::Null;
  return paints ? selected : nullptr;
}

const CBrushObject* GetFillBrush(const CBrushObject* selected, Rop2 mode) {
  static const CBrushObject kBlack{.color = gfx::kBlack};
  static const CBrushObject kWhite{.color = gfx::kWhite};
  const CBrushObject* brush = ObjectUnder(mode, selected, kBlack, kWhite);
  return brush != nullptr && brush->IsPattern() && !brush->pattern ? nullptr : brush;
}

// A pen that draws with a bitmap is not stroked.
const gfx::CPenObject* GetStrokePen(const gfx::CPenObject* selected, Rop2 mode) {
  static const gfx::CPenObject kBlack{.width = 1, .brush = {.color = gfx::kBlack}};
  static const gfx::CPenObject kWhite{.width = 1, .brush = {.color = gfx::kWhite}};
  const gfx::CPenObject* pen = ObjectUnder(mode, selected, kBlack, kWhite);
  return pen != nullptr && pen->brush.IsPattern() ? nullptr : pen;
}

}  // namespace

gfx::Color CPDFDC::PaintColor(gfx::Color color, Rop2 mode) const {
  const gfx::Color resolved = State().ResolveColor(color);
  return mode == Rop2::NotCopyPen ? gfx::Inverse(resolved) : resolved;
}

CPDFDC::CPaintSetup CPDFDC::SetUpPaint(gfx::Paint paint, const CBrushObject* brush, Rop2 mode) {
  brush = Fills(paint) ? GetFillBrush(brush, mode) : nullptr;
  const gfx::CPenObject* pen = Strokes(paint) ? GetStrokePen(State().pen.get(), mode) : nullptr;
  CPaintSetup setup{.stroke = pen != nullptr, .fill = brush != nullptr};
  Refresh();
  if (setup.fill) SetUpFill(*brush, mode, setup);
  if (setup.stroke) {
    pdf_.SetPenStyle(*pen, State().miterLimit);
    pdf_.SetStrokeColor(PaintColor(pen->brush.color, mode));
  }
  return setup;
}

void CPDFDC::SetUpFill(const CBrushObject& brush, Rop2 mode, CPaintSetup& setup) {
  const gfx::CExtState& state = State();
  if (brush.style == CBrushObject::Style::Solid) {
    return pdf_.SetFillColor(PaintColor(brush.color, mode));
  }
  CPdfObject* pattern = nullptr;
  if (brush.IsPattern()) {
    const ImageView tile{brush.pattern, brush.pattern->Bounds(), state.PaletteOf(brush),
                         mode == Rop2::NotCopyPen};
    pattern = &patterns_.GetImagePattern(tile, state.brushOrigin);
    out_.WriteOperand("/Pattern cs");
  } else {
    pattern = &patterns_.GetHatchPattern(brush.hatch, state.brushOrigin);
    out_.WriteOperand(NameOf(ResourceKind::ColorSpace, document_.patternColorSpace));
    out_.WriteOperand("cs").WriteColor(settings_.colorTranslation, PaintColor(brush.color, mode));
    setup.opaqueHatch = state.opaqueBackground;
  }
  out_.WriteOperand(NameOf(ResourceKind::Pattern, *pattern)).WriteOp("scn");
  setup.patternUsed = true;
}

void CPDFDC::PaintOpaqueBackground(const std::function<void()>& fill) {
  pdf_.PushState("q %OPAQUE begin");
  pdf_.SelectFillColorSpace();
  pdf_.SetFillColor(State().ResolveColor(State().backgroundColor));
  fill();
  pdf_.PopState("Q %OPAQUE end");
}

void CPDFDC::Finish(const CPaintSetup& setup) {
  if (!setup.patternUsed) return;
  const gfx::Color before = pdf_.Current().fillColor.value_or(gfx::kBlack);
  pdf_.SelectFillColorSpace("cs %fill color space");
  pdf_.SetFillColor(before);
}

void CPDFDC::PaintPath(gfx::Paint paint, bool /*bracketed*/) {
  const gfx::CExtState& state = State();
  const CPaintSetup setup = SetUpPaint(paint, state.brush.get(), state.rop2);
  const bool winding = state.fillRule == gfx::FillRule::Winding;
  const auto paintWith = [&](std::string_view op) {
    out_.WritePath(state.path, PageToUser());
    out_.WriteOp(op);
  };
  if (setup.opaqueHatch) PaintOpaqueBackground([&] { paintWith(winding ? "f" : "f*"); });
  if (setup.fill) {
    paintWith(setup.stroke ? (winding ? "b" : "b*") : (winding ? "f" : "f*"));
  } else if (setup.stroke) {
    paintWith("S");
  }
  Finish(setup);
}

void CPDFDC::FillRects(std::span<const gfx::Rect> rects, const CBrushObject* brush, Rop2 mode) {
  const auto fill = [&] {
    for (std::size_t count = 0; const gfx::Rect& rect : rects) {
      const bool ends = ++count % kRectsPerFill == 0 || count == rects.size();
      out_.WriteRect(rect).WriteOp(ends ? "re f" : "re");
    }
  };
  const CPaintSetup setup = SetUpPaint(gfx::Paint::Fill, brush, mode);
  if (setup.opaqueHatch) PaintOpaqueBackground(fill);
  if (setup.fill) fill();
  Finish(setup);
}

// With the current colour.
void CPDFDC::FillRect(const gfx::Rect& rect) {
  if (rect.Width() != 0) out_.WriteRect(rect).WriteOp("re f");
}

void CPDFDC::SetPixel(const gfx::record::Pixel& pixel) {
  Refresh();
  pdf_.SetFillColor(State().ResolveColor(pixel.color));
  FillRect({pixel.at, gfx::Point{1, 1} + pixel.at});
}

}  // namespace kavolt::pdf
