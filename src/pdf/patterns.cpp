#include "pdf/patterns.h"

#include <fmt/core.h>

#include "pdf/writer/content_writer.h"

namespace kavolt::pdf {
namespace {

using gfx::Hatch;
using gfx::IntPoint;
using gfx::Point;

constexpr int kHatchSpacing = 8;
constexpr int kHatchCell = 32;

IntPoint OffsetWithin(IntPoint tile, IntPoint origin) {
  const auto offset = [](std::int32_t value, std::int32_t period) {
    return value % period + (value < 0 ? period : 0);
  };
  return {offset(origin.x, tile.x), offset(origin.y, tile.y)};
}

void WriteHatchLines(Hatch hatch, ContentWriter& out) {
  const auto lines = [&](Point start, Point direction, Point across, int count) {
    for (int i = 0; i < count; ++i, start = start + across * kHatchSpacing) {
      out.WritePoint(start)
          .WriteOperand("m")
          .WritePoint(start + direction * kHatchCell)
          .WriteOp("l");
    }
  };
  constexpr int kCount = kHatchCell / kHatchSpacing;
  if (hatch == Hatch::Horizontal || hatch == Hatch::Cross) lines({}, {1, 0}, {0, 1}, kCount);
  if (hatch == Hatch::Vertical || hatch == Hatch::Cross) lines({}, {0, 1}, {1, 0}, kCount);
  if (hatch == Hatch::Falling || hatch == Hatch::DiagonalCross) {
    lines({}, {-1, 1}, {1, 0}, 2 * kCount);
  }
  if (hatch == Hatch::Rising || hatch == Hatch::DiagonalCross) {
    lines({-kHatchCell, 0}, {1, 1}, {1, 0}, 2 * kCount);
  }
}

}  // namespace

CPdfStreamedObj& PatternTable::MakePattern(bool colored, Point offset, Point size) {
  auto& pattern = document_.Make<CPdfStreamedObj>("Pattern");
  pattern.AddLine(fmt::format("/PatternType 1/PaintType {}/TilingType 1", colored ? 1 : 2));
  pattern.AddLine(fmt::format("/BBox{}/XStep {}/YStep {}",
                              FormatRect(gfx::Rect{offset, offset + size}.Widened({1, 1})),
                              FormatReal(size.x), FormatReal(size.y)));
  return pattern;
}

CPdfObject& PatternTable::GetHatchPattern(Hatch hatch, IntPoint origin) {
  const IntPoint offset = OffsetWithin({kHatchSpacing, kHatchSpacing}, origin);
  CPdfStreamedObj*& pattern = hatches_[{hatch, offset}];
  if (pattern != nullptr) return *pattern;

  pattern = &MakePattern(false, offset, {kHatchCell, kHatchCell});
  pattern->AddLine(fmt::format("/Resources<</ProcSet[/PDF]/ExtGState<</G1 {}>> >>",
                               document_.extGState.Reference()));
  ContentWriter out;
  out.WriteText("/G1 gs[]0 d 1 0 0 1 ").WritePoint(offset).WriteOp("cm");
  WriteHatchLines(hatch, out);
  out.WriteOp("S");
  pattern->SetData(out.TakeText());
  return *pattern;
}

CPdfObject& PatternTable::GetImagePattern(const ImageView& tile, IntPoint origin) {
  const IntPoint pixels{tile.source.Width(), tile.source.Height()};
  const IntPoint offset = OffsetWithin(pixels, origin);
  CPdfImage& image = images_.GetPdfImage(tile);
  CPdfStreamedObj*& pattern = tiles_[{&image, offset}];
  if (pattern != nullptr) return *pattern;

  const Point size = pixels;
  auto& resources = document_.Make<CPdfResources>();
  pattern = &MakePattern(true, offset, size);
  pattern->AddReference("Resources", resources);
  ContentWriter out;
  out.WriteOp(document_.SelectExtGState(resources));
  out.WriteMatrix({size.x, 0, 0, -size.y, Point(offset).x, offset.y + size.y});  // y is upward
  out.WriteOperand(resources.FindOrAddResource(ResourceKind::XObject, image)).WriteOp("Do");
  pattern->SetData(out.TakeText());
  return *pattern;
}

}  // namespace kavolt::pdf
