#include "platform/gfx/region.h"

#include <new>

namespace kavolt::gfx {
namespace {

// A taller shape is scanned in bands of several rows.
constexpr std::int32_t kMaxBands = 1 << 14;
constexpr int kLinesPerCurve = 32;

void RequireMemory(pixman_bool_t succeeded) {
  if (!succeeded) throw std::bad_alloc();
}

IntRect ToRect(const pixman_box32_t& box) { return {box.x1, box.y1, box.x2, box.y2}; }

struct Edge {
  Point top;
  Point bottom;
  int winding;

  bool IsSlanted() const { return top.x != bottom.x; }
  double XAt(double y) const {
    return top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
  }
};

Point PointOnCurve(Point start, std::span<const Point, 3> curve, double t) {
  const double s = 1 - t;
  return start * (s * s * s) + curve[0] * (3 * s * s * t) + curve[1] * (3 * s * t * t) +
         curve[2] * (t * t * t);
}

// The edges of the closed figures that are not horizontal, ordered by their tops.
std::vector<Edge> EdgesOf(const CPathList& path, const Matrix& toPixels) {
  std::vector<Edge> edges;
  Point start;
  Point current;
  const auto lineTo = [&](Point end) {
    if (end.y > current.y) edges.push_back({current, end, 1});
    if (end.y < current.y) edges.push_back({end, current, -1});
    current = end;
  };
  path.ReplayAll([&](Segment segment, std::span<const Point> points) {
    std::array<Point, 3> pixels;
    std::ranges::transform(points, pixels.begin(),
                           [&](Point p) -> Point { return Round(toPixels.Apply(p)); });
    if (segment == Segment::Curve) {
      const Point from = current;
      for (double i = 1; i <= kLinesPerCurve; ++i) {
        lineTo(PointOnCurve(from, pixels, i / kLinesPerCurve));
      }
    } else {
      lineTo(segment == Segment::Line ? pixels[0] : start);
      if (segment == Segment::Move) start = current = pixels[0];
    }
  });
  lineTo(start);
  std::ranges::sort(edges, {}, [](const Edge& edge) { return edge.top.y; });
  return edges;
}

// Adds the spans of the band's first row, as rectangles of the band's height.
void AddBand(const std::vector<Edge>& edges, FillRule rule, std::int32_t top, std::int32_t bottom,
             std::vector<IntRect>& rects) {
  std::vector<std::pair<std::int32_t, int>> crossings;
  for (const Edge& edge : edges) crossings.emplace_back(Round(edge.XAt(top + 0.5)), edge.winding);
  std::ranges::sort(crossings);
  int winding = 0;
  for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
    winding += crossings[i].second;
    if (rule == FillRule::Winding ? winding != 0 : winding % 2 != 0) {
      rects.push_back({crossings[i].first, top, crossings[i + 1].first, bottom});
    }
  }
}

}  // namespace

Region::Region(std::span<const IntRect> rects) {
  std::vector<pixman_box32_t> boxes;
  for (const IntRect& rect : rects) {
    const IntRect box = rect.Intersection(kEverything);
    if (!box.IsEmpty()) boxes.push_back({box.left, box.top, box.right, box.bottom});
  }
  RequireMemory(pixman_region32_init_rects(&region_, boxes.data(), static_cast<int>(boxes.size())));
}

Region::Region(const Region& other) {
  pixman_region32_init(&region_);
  RequireMemory(pixman_region32_copy(&region_, &other.region_));
}

Region& Region::operator=(Region other) {
  std::swap(region_, other.region_);
  return *this;
}

Region Region::FromPath(const CPathList& path, const Matrix& toPixels, FillRule rule,
                        const IntRect& detail) {
  const std::vector<Edge> edges = EdgesOf(path, toPixels);
  const IntRect rows = detail.Intersection(kEverything);
  const std::int32_t step = rows.IsEmpty() ? 1 : rows.Height() / kMaxBands + 1;
  std::vector<IntRect> rects;
  std::vector<Edge> active;
  auto waiting = edges.begin();
  for (std::int32_t y = -kLimit; y < kLimit;) {
    for (; waiting != edges.end() && Round(waiting->top.y) <= y; ++waiting) {
      active.push_back(*waiting);
    }
    std::erase_if(active, [&](const Edge& edge) { return Round(edge.bottom.y) <= y; });

    // The band lasts until the set of edges changes or one of them has moved.
    std::int32_t end = waiting == edges.end() ? kLimit : std::min(Round(waiting->top.y), kLimit);
    for (const Edge& edge : active) {
      end = std::min(end, Round(edge.bottom.y));
      if (edge.IsSlanted() && y < rows.bottom) end = std::min(end, std::max(y + step, rows.top));
    }
    AddBand(active, rule, y, end, rects);
    y = end;
  }
  return Region(rects);
}

Region Region::Combined(const Region& other, CombineMode mode) const {
  if (mode == CombineMode::Copy) return other;
  if (mode == CombineMode::Xor) {
    return Combined(other, CombineMode::Or)
        .Combined(Combined(other, CombineMode::And), CombineMode::Difference);
  }
  const auto combine = mode == CombineMode::And  ? pixman_region32_intersect
                       : mode == CombineMode::Or ? pixman_region32_union
                                                 : pixman_region32_subtract;
  Region result;
  RequireMemory(combine(&result.region_, &region_, &other.region_));
  return result;
}

Region Region::Moved(IntPoint offset) const {
  std::vector<IntRect> rects = Rects();
  const Matrix move = Matrix::Translation(offset);
  for (IntRect& rect : rects) rect = Round(move.BoundsOf(rect));
  return Region(rects);
}

std::vector<IntRect> Region::Rects() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
  std::vector<IntRect> rects(count);
  std::transform(boxes, boxes + count, rects.begin(), ToRect);
  return rects;
}

IntRect Region::Bounds() const { return ToRect(*pixman_region32_extents(&region_)); }

}  // namespace kavolt::gfx
