// How the device context draws bitmaps and regions. PDF cannot mix pixels, so what is neither a
// fill nor a copy is dropped, copied or cut out of the page raster, as the settings say.

#include <fmt/core.h>

#include "pdf/device_context.h"

namespace kavolt::pdf {

using gfx::Matrix;
using gfx::RecordType;
using gfx::Rect;

void CPDFDC::DrawImage(const ImageView& view, const Matrix& placement) {
  const gfx::Point corner = placement.BoundsOf(gfx::kUnitSquare).from;
  pdf_.PushState();
  pdf_.ConcatCTM(Matrix::Translation(corner));
  pdf_.ConcatCTM(placement.Multiply(Matrix::Translation(corner * -1)));
  out_.WriteOperand(NameOf(ResourceKind::XObject, images_.GetPdfImage(view))).WriteOp("Do");
  pdf_.PopState();
}

void CPDFDC::DrawPiece(const RasterPiece& piece) {
  DrawImage({piece.bitmap, piece.bitmap->Bounds()}, piece.placement.Multiply(PageToUser()));
}

void CPDFDC::DrawBitmap(const gfx::record::Blit& blit) {
  const RasterHandling handling = settings_.destRastOper;
  if (handling == RasterHandling::CutOut && plan_.captures.contains(RecordIndex())) {
    if (const auto piece = pieces_.find(RecordIndex()); piece != pieces_.end()) {
      Refresh();
      DrawPiece(piece->second);
    }
    return;
  }
  if (const std::optional<gfx::Rop2> mode = AsFill(blit.rop)) {
    const Rect area = blit.placement.BoundsOf(gfx::kUnitSquare);
    return FillRects({&area, 1}, State().brush.get(), *mode);
  }
  if (!blit.bitmap || (handling == RasterHandling::Drop && !IsCopy(blit.rop))) return;

  Refresh();
  const ImageView view{blit.bitmap, blit.source, State().PaletteOf(*blit.bitmap),
                       blit.rop == gfx::Rop3::NotSourceCopy};
  if (blit.type != RecordType::PlgBlt) return DrawImage(view, blit.placement);
  const Matrix& m = blit.placement;
  pdf_.PushState();
  out_.WriteOp(fmt::format("{:.2f} {:.2f} {:.2f} {:.2f} {:.2f} {:.2f} cm", m.eM11, m.eM12, m.eM21,
                           m.eM22, m.eDx, m.eDy));
  DrawImage(view, {});
  pdf_.PopState();
}

void CPDFDC::DrawRegion(const gfx::record::RegionPaint& region) {
  std::vector<Rect> rects(region.rects.begin(), region.rects.end());
  if (!plan_.captures.contains(RecordIndex()))
    return FillRects(rects, BrushOf(region), State().rop2);

  const auto piece = pieces_.find(RecordIndex());
  if (piece == pieces_.end()) return;
  Refresh();
  if (region.type == RecordType::InvertRgn) return DrawPiece(piece->second);

  pdf_.PushState("q %ROP2 begin");
  for (Rect rect : rects) {
    if (region.type == RecordType::FrameRgn) {
      const gfx::IntPoint half{region.frameSize.x / 2, region.frameSize.y / 2};
      rect = {rect.from - half, rect.to - half + region.frameSize + gfx::Point{1, 1}};
    }
    out_.WriteRect(rect).WriteOp("re");
  }
  out_.WriteOp("W n");
  DrawPiece(piece->second);
  pdf_.PopState("Q %ROP2 end");
}

}  // namespace kavolt::pdf
