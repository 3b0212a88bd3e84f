#include "platform/gfx/coverage.h"

#include <cairo.h>

#include <memory>
#include <numeric>

namespace kavolt::gfx {
namespace {

// Cairo's fixed-point coordinates overflow at 2^23, and its time grows with the size of the pen and
// the number of dashes.
constexpr double kMaxCoordinate = 1 << 20;
constexpr double kMaxPenPixels = 1 << 12;
constexpr double kMaxMiterLimit = 100;
constexpr double kMaxDashes = 1 << 16;

Point Clamped(Point p) {
  return {std::clamp(p.x, -kMaxCoordinate, kMaxCoordinate),
          std::clamp(p.y, -kMaxCoordinate, kMaxCoordinate)};
}

IntRect AreaOf(const CPathList& path, double margin, const IntRect& limit) {
  if (path.IsEmpty()) return {};
  return Round(path.Bounds().Widened({margin + 1, margin + 1})).Intersection(limit);
}

// An upper bound, as it follows the control points.
double LengthOf(const CPathList& path) {
  double length = 0;
  Point last;
  path.ReplayAll([&](Segment segment, std::span<const Point> points) {
    for (const Point point : points) {
      if (segment != Segment::Move) length += std::hypot(point.x - last.x, point.y - last.y);
      last = point;
    }
  });
  return length;
}

cairo_line_cap_t ToCairo(LineCap cap) {
  return cap == LineCap::Butt    ? CAIRO_LINE_CAP_BUTT
         : cap == LineCap::Round ? CAIRO_LINE_CAP_ROUND
                                 : CAIRO_LINE_CAP_SQUARE;
}

cairo_line_join_t ToCairo(LineJoin join) {
  return join == LineJoin::Miter   ? CAIRO_LINE_JOIN_MITER
         : join == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                                   : CAIRO_LINE_JOIN_BEVEL;
}

}  // namespace

// A Cairo context on a mask, with a path ready to be painted.
class Coverage::Painter {
 public:
  Painter(Coverage& mask, const CPathList& path, bool smooth) {
    const IntRect& area = mask.area_;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        mask.values_.data(), CAIRO_FORMAT_A8, area.Width(), area.Height(), mask.stride_);
    context_.reset(cairo_create(surface));
    cairo_surface_destroy(surface);
    cairo_set_antialias(*this, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_translate(*this, -area.left, -area.top);
    path.ReplayAll([&](Segment segment, std::span<const Point> points) {
      Point p[3];
      std::ranges::transform(points, p, Clamped);
      if (segment == Segment::Move) cairo_move_to(*this, p[0].x, p[0].y);
      if (segment == Segment::Line) cairo_line_to(*this, p[0].x, p[0].y);
      if (segment == Segment::Close) cairo_close_path(*this);
      if (segment == Segment::Curve) {
        cairo_curve_to(*this, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
      }
    });
  }

  operator cairo_t*() const { return context_.get(); }

 private:
  std::unique_ptr<cairo_t, void (*)(cairo_t*)> context_{nullptr, cairo_destroy};
};

Coverage::Coverage(const IntRect& area)
    : area_(area.IsEmpty() ? IntRect{} : area),
      stride_(cairo_format_stride_for_width(CAIRO_FORMAT_A8, area_.Width())),
      values_(std::size_t(stride_) * area_.Height()) {}

Coverage Coverage::OfFill(const CPathList& path, FillRule rule, bool smooth, const IntRect& limit) {
  Coverage mask(AreaOf(path, 0, limit));
  if (mask.area_.IsEmpty()) return mask;
  const Painter painter(mask, path, smooth);
  cairo_set_fill_rule(
      painter, rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(painter);
  return mask;
}

// The pen is round, with the mean scale of the mapping, and never thinner than a pixel.
Coverage Coverage::OfStroke(const CPathList& path, const CPenObject& pen, double miterLimit,
                            const Matrix& logicalToPixels, const IntRect& limit) {
  const double scale = std::sqrt(std::abs(logicalToPixels.Determinant()));
  const double width = std::clamp(pen.width * scale, 1.0, kMaxPenPixels);
  miterLimit = std::min(miterLimit, kMaxMiterLimit);
  const double reach = width * (pen.join == LineJoin::Miter ? std::max(miterLimit / 2, 1.0) : 1);
  Coverage mask(AreaOf(path, reach, limit));
  if (mask.area_.IsEmpty()) return mask;

  const Painter painter(mask, path, false);
  cairo_set_line_width(painter, width);
  cairo_set_line_cap(painter, ToCairo(pen.GetLineCap()));
  cairo_set_line_join(painter, ToCairo(pen.join));
  cairo_set_miter_limit(painter, miterLimit);

  DashPattern dashes = pen.GetDashes();
  const double dashScale = pen.width == 0 ? 1 : width / pen.width;
  for (double& length : dashes.lengths) length *= dashScale;
  const double period = std::accumulate(dashes.lengths.begin(), dashes.lengths.end(), 0.0);
  const int count = static_cast<int>(dashes.lengths.size());
  if (period > 0 && LengthOf(path) / period * count < kMaxDashes) {
    cairo_set_dash(painter, dashes.lengths.data(), count, dashes.phase * dashScale);
  }
  cairo_stroke(painter);
  return mask;
}

}  // namespace kavolt::gfx
