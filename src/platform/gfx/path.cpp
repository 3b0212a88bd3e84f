#include "platform/gfx/path.h"

namespace kavolt::gfx {

void CSegPath::MoveTo(Point point) {
  if (Segment{segments_.back()} == Segment::Move) {
    points_.back() = Snap(point);
  } else {
    segments_.push_back(char(Segment::Move));
    points_.push_back(Snap(point));
  }
}

// A line of no length is kept only at the start of the figure, where it makes a dot.
void CSegPath::LineTo(Point point) {
  if (segments_.size() > 1 && Snap(point) == points_.back()) return;
  segments_.push_back(char(Segment::Line));
  points_.push_back(Snap(point));
}

void CSegPath::CurveTo(Point control1, Point control2, Point end) {
  if (Snap(control1) == points_.back() && Snap(control2) == Snap(end)) return LineTo(end);
  segments_.push_back(char(Segment::Curve));
  points_.insert(points_.end(), {Snap(control1), Snap(control2), Snap(end)});
}

Point CSegPath::CurrentPoint() const {
  return Unsnap(Segment{segments_.back()} == Segment::Close ? points_.front() : points_.back());
}

void CPathList::Begin() {
  Abort();
  open_ = true;
}

void CPathList::End() {
  EndFigure();
  open_ = false;
}

void CPathList::Abort() {
  End();
  figures_.clear();
}

CSegPath& CPathList::Figure() {
  if (!figure_) figure_.emplace(currentPoint_);
  return *figure_;
}

void CPathList::MoveTo(Point point) {
  if (figure_) figure_->MoveTo(point);
  currentPoint_ = point;
}

void CPathList::LineTo(Point point) {
  Figure().LineTo(point);
  currentPoint_ = point;
}

void CPathList::CurveTo(Point control1, Point control2, Point end) {
  Figure().CurveTo(control1, control2, end);
  currentPoint_ = end;
}

void CPathList::CloseFigure() {
  if (figure_) figure_->Close();
  EndFigure();
}

void CPathList::EndFigure() {
  if (!figure_) return;
  currentPoint_ = figure_->CurrentPoint();
  figures_.push_back(std::move(*figure_));
  figure_.reset();
}

void CPathList::AddPolygon(std::span<const Point> corners, const Matrix& toSurface) {
  MoveTo(toSurface.Apply(corners.front()));
  for (const Point corner : corners.subspan(1)) LineTo(toSurface.Apply(corner));
  CloseFigure();
}

std::size_t CPathList::PointCount() const {
  std::size_t count = figure_ ? figure_->PointCount() : 0;
  for (const CSegPath& figure : figures_) count += figure.PointCount();
  return count;
}

Rect CPathList::Bounds() const {
  Rect bounds{{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
  ReplayAll([&](Segment, std::span<const Point> points) {
    for (const Point point : points) bounds = bounds.Including(point);
  });
  return bounds;
}

}  // namespace kavolt::gfx
