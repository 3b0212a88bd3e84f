#include "pdf/device_context.h"

namespace kavolt::pdf {
namespace {

using gfx::Matrix;
using gfx::Point;
using gfx::RecordType;
using gfx::Rect;

gfx::ShadowDC MakeShadow(const Matrix& deviceToPage, const Rect& frame) {
  const Matrix pageToDevice = deviceToPage.Invert().value();
  return {{}, pageToDevice, Round(pageToDevice.BoundsOf(frame).Widened({1, 1}))};
}

}  // namespace

CPDFDC::CPDFDC(const gfx::CEmf& metafile, gfx::FontLibrary& library, CPDFInfo& fonts,
               Document& document, ByteSink& content)
    : Player(metafile, library, DeviceToPage(metafile)),
      fonts_(fonts),
      document_(document),
      frame_(metafile.GetFrameRect()),
      deviceToPage_(DeviceToPage(metafile)),
      out_(content),
      shadow_(MakeShadow(deviceToPage_, frame_)) {}

void CPDFDC::WriteRecords(Point pageSize, PagePlan plan, RasterPieces pieces) {
  plan_ = std::move(plan);
  pieces_ = std::move(pieces);
  BeginPageContent(pageSize);
  PlayRecords();
  pdf_.PopAll();
  out_.Flush();
}

void CPDFDC::WriteRasterPage(Point pageSize, const RasterPiece& page) {
  SetUpPage(pageSize);
  DrawPiece(page);
  out_.Flush();
}

void CPDFDC::BeginPageContent(Point pageSize) {
  out_.WriteOp(document_.SelectExtGState(document_.resources));
  out_.WriteOperand(document_.ColorSpace()).WriteOp("CS");
  pdf_.SelectFillColorSpace();
  pdf_.SetStrokeColor(gfx::kBlack);
  pdf_.SetFillColor(gfx::kBlack);
  SetUpPage(pageSize);
  if (settings_.background) {
    pdf_.SetFillColor(gfx::kWhite);
    FillRect(frame_);
  }
  pdf_.PushState();
  pdf_.PushState();
}

// Puts the frame onto the page, and clips to it.
void CPDFDC::SetUpPage(Point pageSize) {
  const Matrix scale = Matrix::Scale(pageSize.x / frame_.Width(), pageSize.y / frame_.Height());
  const int decimals = MatrixDecimals(scale);
  out_.WriteNumber(scale.eM11, decimals).WriteOperand("0 0");
  out_.WriteNumber(scale.eM22, decimals).WriteOp("0 0 cm");
  if (frame_.from != Point{})
    out_.WriteOperand("1 0 0 1").WritePoint(frame_.from * -1).WriteOp("cm");
  out_.WriteRect(frame_).WriteOp("re W* n");
}

void CPDFDC::SaveDC() {
  if (plan_.regionMode) return shadow_.SaveDC();
  pdf_.PopState();
  pdf_.PushState();
  pdf_.PushState();
}

void CPDFDC::RestoreDC(std::size_t levels) {
  if (plan_.regionMode) return shadow_.RestoreDC(levels);
  for (std::size_t i = 0; i <= levels; ++i) pdf_.PopState();
  pdf_.PushState();
}

// Outside region mode every clip narrows the one before.
void CPDFDC::ChangeClip(const gfx::record::Clip& clip) {
  if (!plan_.usedClips.contains(RecordIndex())) return;
  if (plan_.regionMode) return shadow_.Apply(clip, State());
  if (clip.type == RecordType::SetMetaRgn) return;

  pdf_.PopState();
  if (clip.type == RecordType::SelectClipPath) {
    out_.WritePath(State().path);
    out_.WriteOp(State().fillRule == gfx::FillRule::Winding ? "W n" : "W* n");
  } else if (clip.type == RecordType::ExtSelectClipRgn) {
    ClipToRegion(gfx::Region(*clip.rects));
  } else {
    ClipQuad(clip.rects->front(), clip.type == RecordType::ExcludeClipRect);
  }
  pdf_.PushState();
}

// By the even-odd rule, a box round both the frame and the rectangle leaves the rectangle out.
void CPDFDC::ClipQuad(const Rect& rect, bool exclude) {
  const Matrix& toPage = State().logicalToSurface;
  if (exclude) {
    const Rect bounds = toPage.BoundsOf(rect);
    out_.WriteRect(frame_.Including(bounds.from).Including(bounds.to)).WriteOp("re");
  }
  gfx::Segment segment = gfx::Segment::Move;
  for (const Point& corner : rect.Corners()) {
    out_.WriteSegment(std::exchange(segment, gfx::Segment::Line), {&corner, 1}, toPage);
  }
  out_.WriteSegment(gfx::Segment::Close, {});
  out_.WriteOp("W* n");
}

void CPDFDC::ClipToRegion(const gfx::Region& region) {
  const Matrix pageToDevice = deviceToPage_.Invert().value();
  const gfx::Region visible(Round(pageToDevice.BoundsOf(frame_).Widened({1, 1})));
  std::vector<gfx::IntRect> rects = region.Combined(visible, gfx::CombineMode::And).Rects();
  if (rects.empty()) {  // Readers show a pixel even of an empty rectangle, so it is off the page.
    out_.WriteRect({frame_.from * 2 - frame_.to, frame_.from * 2 - frame_.to}).WriteOp("re W* n");
    return;
  }
  out_.WriteMatrix(deviceToPage_);
  for (const gfx::IntRect& rect : rects) out_.WriteRect(rect).WriteOp("re");
  out_.WriteOp("W* n");
  out_.WriteMatrix(pageToDevice);
}

// Makes the clip and the transformation those of the picture. User space is then logical space.
void CPDFDC::Refresh() {
  const Matrix wanted = State().logicalToSurface.Multiply({});
  const bool clipChanged = shadow_.GetClip() != writtenClip_;
  if (!clipChanged && pdf_.Current().ctm == wanted) return;
  pdf_.PopState();
  if (clipChanged) {
    pdf_.PopState();
    pdf_.PushState();
    writtenClip_ = shadow_.GetClip();
    if (writtenClip_) ClipToRegion(*writtenClip_);
  }
  pdf_.PushState();
  pdf_.ConcatCTM(wanted);
}

}  // namespace kavolt::pdf
