// Paths in the space of the surface that is drawn on.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/geometry.h"

namespace kavolt::gfx {

// The values are the operators of PDF.
enum class Segment : char { Move = 'm', Line = 'l', Curve = 'c', Close = 'h' };

enum class FillRule { EvenOdd, Winding };

// A figure. Its points are kept in sixteenths of a unit, so that they compare exactly.
class CSegPath {
 public:
  explicit CSegPath(Point start) : segments_{char(Segment::Move)}, points_{Snap(start)} {}

  void MoveTo(Point point);
  void LineTo(Point point);
  void CurveTo(Point control1, Point control2, Point end);
  // A move with nothing drawn from it has no outline to close: closing it would paint a dot.
  void Close() {
    if (Segment{segments_.back()} != Segment::Move) segments_.push_back(char(Segment::Close));
  }

  Point CurrentPoint() const;
  std::size_t PointCount() const { return points_.size(); }

  // Calls visit(Segment, std::span<const Point>) for each segment.
  void Replay(auto&& visit) const {
    auto next = points_.begin();
    for (const char letter : segments_) {
      const Segment segment{letter};
      const std::size_t count = segment == Segment::Close ? 0 : segment == Segment::Curve ? 3 : 1;
      Point points[3];
      for (std::size_t i = 0; i < count; ++i) points[i] = Unsnap(*next++);
      visit(segment, std::span<const Point>(points, count));
    }
  }

 private:
  static constexpr double kSteps = 16;

  static IntPoint Snap(Point point) { return Round(point * kSteps); }
  static Point Unsnap(Point point) { return point * (1 / kSteps); }

  std::string segments_;
  std::vector<IntPoint> points_;
};

class CPathList {
 public:
  // The bracket within which shapes add to the path instead of being painted.
  void Begin();
  void End();
  void Abort();
  bool IsOpen() const { return open_; }

  void MoveTo(Point point);
  void LineTo(Point point);
  void CurveTo(Point control1, Point control2, Point end);
  void CloseFigure();
  void EndFigure();

  // Runs `add` with the unfinished figure and the current point put aside.
  void AddApart(auto&& add) {
    std::optional<CSegPath> figure = std::exchange(figure_, std::nullopt);
    const Point point = currentPoint_;
    add();
    EndFigure();
    figure_ = std::move(figure);
    currentPoint_ = point;
  }

  void AddPolygon(std::span<const Point> corners, const Matrix& toSurface);

  Point CurrentPoint() const { return currentPoint_; }
  bool IsEmpty() const { return figures_.empty() && !figure_; }
  std::size_t PointCount() const;

  // Of all points, control points included. The path must not be empty.
  Rect Bounds() const;

  void ReplayAll(auto&& visit) const {
    for (const CSegPath& figure : figures_) figure.Replay(visit);
    if (figure_) figure_->Replay(visit);
  }

 private:
  CSegPath& Figure();

  std::vector<CSegPath> figures_;
  std::optional<CSegPath> figure_;  // unfinished, and with at least one segment
  Point currentPoint_;
  bool open_ = false;
};

}  // namespace kavolt::gfx
