#include "value/matrix/sampling/polyline.h"

#include <algorithm>
#include <cmath>

namespace kavolt::value {
namespace {

constexpr double kPointTolerance = 1e-12;

double Distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// `carry` is the distance from the last sample to the start of the segment, and then to its end.
// No sample leaves the segment, so one on the edge of a grid stays inside the grid.
void AppendSegmentSamples(Point from, Point to, double step, double& carry,
                          std::vector<Point>& samples) {
  const double length = Distance(from, to);
  const int count = static_cast<int>((length + carry) / step + kPointTolerance);
  for (int i = 1; i <= count; ++i) {
    const double t = std::clamp((i * step - carry) / length, 0.0, 1.0);
    samples.push_back({std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)});
  }
  carry += length - count * step;
}

}  // namespace

void RemoveDuplicatePoints(std::vector<Point>& points) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const bool isRepeated = i + 1 < points.size() &&
                            std::abs(points[i].x - points[i + 1].x) <= kPointTolerance &&
                            std::abs(points[i].y - points[i + 1].y) <= kPointTolerance;
    if (!isRepeated) points[kept++] = points[i];
  }
  points.resize(kept);
}

double LengthOf(std::span<const Point> polyline) {
  double length = 0;
  for (std::size_t i = 1; i < polyline.size(); ++i)
    length += Distance(polyline[i - 1], polyline[i]);
  return length;
}

double CountSamplesByCells(std::span<const Point> polyline, const Grid& grid) {
  const auto cellsAlong = [](const Axis& axis, double distance) {
    return axis.Step() != 0 ? std::ceil(std::abs(distance / axis.Step())) : 0;
  };
  double count = 0;
  for (std::size_t i = 1; i < polyline.size(); ++i) {
    count += std::max(cellsAlong(grid.x, polyline[i].x - polyline[i - 1].x),
                      cellsAlong(grid.y, polyline[i].y - polyline[i - 1].y));
  }
  return std::max(count, 1.0);
}

std::vector<Point> SamplePolyline(std::span<const Point> polyline, int count) {
  std::vector<Point> samples = {polyline.front()};
  if (count < 2) return samples;
  samples.reserve(count);
  const double step = LengthOf(polyline) / (count - 1);
  double carry = 0;
  for (std::size_t i = 1; i < polyline.size(); ++i)
    AppendSegmentSamples(polyline[i - 1], polyline[i], step, carry, samples);
  // The rounding errors of many steps may leave the last sample short of the end, or out.
  samples.resize(count);
  samples.back() = polyline.back();
  return samples;
}

}  // namespace kavolt::value
