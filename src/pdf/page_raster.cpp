#include "pdf/page_raster.h"

#include <stdexcept>

#include "platform/gfx/raster_player.h"

namespace kavolt::pdf {
namespace {

using gfx::Matrix;
using gfx::Point;

constexpr double kMaxRasterBytes = 16e6;
constexpr std::size_t kMaxCapturedBytes = 1 << 30;

gfx::IntPoint RasterSize(const gfx::Rect& frame, double resolution) {
  const Point points{std::max(std::trunc(frame.Width()), 1.0),
                     std::max(std::trunc(frame.Height()), 1.0)};
  const double rowBytes = 4 * std::ceil(3 * points.x / 4);
  const double scale = std::min(resolution / gfx::kPointsPerInch,
                                std::sqrt(kMaxRasterBytes / (rowBytes * points.y)));
  const auto side = [&](double length) {
    return static_cast<std::int32_t>(std::clamp<double>(length * scale, 1, gfx::Canvas::kMaxSide));
  };
  return {side(points.x), side(points.y)};
}

// Placing a piece by its pixels, and not by the record, puts it right however the record was
// mirrored or cut off.
Matrix PlacementOf(const gfx::IntRect& pixels, const gfx::Canvas& canvas, const gfx::Rect& frame) {
  const gfx::Rect turnedOver{{frame.from.x, frame.to.y}, {frame.to.x, frame.from.y}};
  return Matrix::Onto(pixels)
      .Multiply(Matrix::Onto(canvas.Bounds()).Invert().value())
      .Multiply(Matrix::Onto(turnedOver));
}

}  // namespace

RasterPiece RenderPage(const gfx::CEmf& metafile, gfx::FontLibrary& fonts, double resolution) {
  const gfx::Rect frame = metafile.GetFrameRect();
  gfx::Canvas canvas(RasterSize(frame, resolution));
  gfx::RasterPlayer(metafile, fonts, canvas).PlayRecords();
  return {std::make_shared<const gfx::Bitmap>(canvas.Cut(canvas.Bounds())),
          PlacementOf(canvas.Bounds(), canvas, frame)};
}

RasterPieces CaptureRecords(const gfx::CEmf& metafile, gfx::FontLibrary& fonts, double resolution,
                            const std::map<std::uint32_t, gfx::Rect>& areas) {
  if (areas.empty()) return {};
  const gfx::Rect frame = metafile.GetFrameRect();
  gfx::Canvas canvas(RasterSize(frame, resolution));
  gfx::RasterPlayer player(metafile, fonts, canvas);
  gfx::BitmapCache cache;
  RasterPieces pieces;
  std::size_t bytes = 0;
  for (const auto& [index, area] : areas) {
    player.PlayRecords(index);
    const gfx::IntRect pixels =
        Round(player.State().logicalToSurface.BoundsOf(area)).Intersection(canvas.Bounds());
    if (pixels.IsEmpty()) continue;
    const gfx::SharedBitmap bitmap = cache.FindOrAddImage(canvas.Cut(pixels));
    bytes += bitmap->samples.size();
    if (bytes > kMaxCapturedBytes) throw std::length_error("too many raster operations");
    pieces[index] = {bitmap, PlacementOf(pixels, canvas, frame)};
  }
  return pieces;
}

}  // namespace kavolt::pdf
