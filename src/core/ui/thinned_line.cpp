#include "core/ui/thinned_line.h"

#include <cmath>
#include <optional>

#include "platform/parts.h"

namespace kavolt::core::ui {
namespace {

double Cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

// The directions from an anchor along which a segment passes close to every point seen so far:
// the arc from `low` counterclockwise to `high`, always narrower than a half turn.
struct Cone {
  QPointF low, high;

  bool Holds(QPointF direction) const {
    return Cross(low, direction) >= 0 && Cross(direction, high) >= 0;
  }

  void Narrow(const Cone& other) {
    if (Cross(low, other.low) > 0) low = other.low;
    if (Cross(other.high, high) > 0) high = other.high;
  }
};

// The directions from the anchor that pass within `tolerance` of the point at `offset`, which
// lies `distance` away, more than `tolerance`.
Cone ConeTo(QPointF offset, double distance, double tolerance) {
  const QPointF unit = offset / distance;
  const double sine = tolerance / distance;
  const double cosine = std::sqrt(1 - sine * sine);
  return {{unit.x() * cosine + unit.y() * sine, unit.y() * cosine - unit.x() * sine},
          {unit.x() * cosine - unit.y() * sine, unit.y() * cosine + unit.x() * sine}};
}

// The last point after `anchor` that one segment from the anchor can reach, passing close to every
// point in between. A point nearer the anchor than one before it by more than the tolerance ends
// the segment: the line turned back, and a segment to it would cut the turn off.
std::size_t Reach(std::span<const QPointF> points, std::size_t anchor, double tolerance) {
  const QPointF from = points[anchor];
  std::optional<Cone> cone;
  double farthest = 0;
  std::size_t reach = anchor + 1;
  for (std::size_t i = anchor + 1; i < points.size(); ++i) {
    const QPointF offset = points[i] - from;
    const double distance = std::sqrt(QPointF::dotProduct(offset, offset));
    if (distance < farthest - tolerance) break;
    if (distance > tolerance) {
      if (cone && !cone->Holds(offset)) break;
      const Cone to = ConeTo(offset, distance, tolerance);
      if (cone) {
        cone->Narrow(to);
      } else {
        cone = to;
      }
    }
    farthest = std::max(farthest, distance);
    reach = i;
  }
  return reach;
}

// The points after the first that thin the line `points`, appended to `kept`.
void ThinInto(std::span<const QPointF> points, double tolerance, std::vector<QPointF>& kept) {
  for (std::size_t at = 0; at + 1 < points.size();) {
    at = Reach(points, at, tolerance);
    kept.push_back(points[at]);
  }
}

}  // namespace

// A long line is thinned in parts of a fixed length, on threads; each part ends on the point where
// the next begins, and keeps it, so that the parts join as they were and the points kept do not
// depend on the threads.
std::vector<QPointF> ThinnedLine(std::span<const QPointF> points, double tolerance) {
  constexpr int kPartPoints = 1 << 15;
  std::vector<QPointF> kept;
  if (points.empty()) return kept;
  kept.push_back(points.front());
  const int segments = int(points.size()) - 1;
  if (segments <= kPartPoints) {
    ThinInto(points, tolerance, kept);
    return kept;
  }
  std::vector<std::vector<QPointF>> parts(platform::PartCount(segments, kPartPoints));
  platform::ForEachPart(segments, kPartPoints, [&](int part, int first, int count) {
    ThinInto(points.subspan(first, count + 1), tolerance, parts[part]);
  });
  for (const std::vector<QPointF>& part : parts) kept.insert(kept.end(), part.begin(), part.end());
  return kept;
}

}  // namespace kavolt::core::ui
