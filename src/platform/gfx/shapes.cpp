#include "platform/gfx/shapes.h"

namespace kavolt::gfx {
namespace {

using Type = RecordType;

constexpr double kFullTurn = 360;
constexpr double kQuarterTurn = 90;

bool IsZero(double value) { return std::abs(value) < 1e-6; }

Point Direction(double degrees) {
  return {std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree)};
}

double AngleOf(Point direction) { return std::atan2(direction.y, direction.x) / kRadiansPerDegree; }

}  // namespace

void ShapeBuilder::BezierTo(Point control1, Point control2, Point end) {
  path_.CurveTo(toSurface_.Apply(control1), toSurface_.Apply(control2), toSurface_.Apply(end));
}

void ShapeBuilder::LinesTo(Points points) {
  for (const IntPoint point : points) LineTo(point);
}

void ShapeBuilder::BeziersTo(Points points) {
  for (; points.size() >= 3; points = points.subspan(3)) BezierTo(points[0], points[1], points[2]);
}

void ShapeBuilder::AddFigure(Points points, bool closed) {
  if (points.empty()) return;
  MoveTo(points.front());
  LinesTo(points.subspan(1));
  closed ? path_.CloseFigure() : path_.EndFigure();
}

// Stops at the first figure for which the record has too few points.
void ShapeBuilder::AddFigures(const record::Poly& poly, bool closed) {
  Points rest = poly.points;
  for (const std::uint32_t count : poly.parts) {
    if (count > rest.size()) return;
    AddFigure(rest.first(count), closed);
    rest = rest.subspan(count);
  }
}

void ShapeBuilder::PolyDraw(const record::Poly& poly) {
  enum : std::uint32_t { kClose = 1, kLine = 2, kBezier = 4, kMove = 6 };
  for (std::size_t i = 0; i < poly.points.size(); ++i) {
    const std::uint32_t kind = poly.parts[i] & ~kClose;
    if (kind == kMove) MoveTo(poly.points[i]);
    if (kind == kLine) LineTo(poly.points[i]);
    if (kind == kBezier) {
      if (poly.points.size() - i < 3) continue;
      BeziersTo(Points(poly.points).subspan(i, 3));
      i += 2;
    }
    if (poly.parts[i] & kClose) path_.CloseFigure();
  }
}

void ShapeBuilder::AddToPath(const record::Poly& poly) {
  const Points points = poly.points;
  if (points.empty()) return;
  switch (poly.type) {
    case Type::Polyline:
    case Type::Polygon:
      return path_.AddApart([&] { AddFigure(points, poly.type == Type::Polygon); });
    case Type::PolyBezier:
      return path_.AddApart([&] {
        MoveTo(points.front());
        BeziersTo(points.subspan(1));
      });
    case Type::PolylineTo:
      return LinesTo(points);
    case Type::PolyBezierTo:
      return BeziersTo(points);
    case Type::PolyPolyline:
    case Type::PolyPolygon:
      return path_.AddApart([&] { AddFigures(poly, poly.type == Type::PolyPolygon); });
    default:
      return PolyDraw(poly);
  }
}

// Whether the outline runs with decreasing angle in logical space.
bool ShapeBuilder::IsClockwise(const Rect& box) const {
  const bool mirrored = (box.Width() < 0) != (box.Height() < 0);
  return (mirrored == counterClockwise_) != yAxisDown_;
}

// Each piece of at most a quarter turn is one curve, whose control points lie on the tangents at
// a distance of 4/3 tan(angle / 4).
void ShapeBuilder::AddArcCurves(const Matrix& fromUnitCircle, double start, double sweep) {
  while (!IsZero(sweep)) {
    const double step = std::clamp(sweep, -kQuarterTurn, kQuarterTurn);
    const double reach = 4.0 / 3 * std::tan(step / 4 * kRadiansPerDegree);
    const Point from = Direction(start);
    const Point to = Direction(start + step);
    BezierTo(fromUnitCircle.Apply(from + Point{-from.y, from.x} * reach),
             fromUnitCircle.Apply(to - Point{-to.y, to.x} * reach), fromUnitCircle.Apply(to));
    start += step;
    sweep -= step;
  }
}

void ShapeBuilder::AddArc(const record::BoxShape& arc, bool moveFirst) {
  const Rect box = Rect(arc.box).Normalised();
  const Matrix fromUnitCircle = Matrix::Onto({box.Centre(), box.to});
  const std::optional<Matrix> toUnitCircle = fromUnitCircle.Invert();
  if (!toUnitCircle) return LineTo(box.Centre());

  const double start = AngleOf(toUnitCircle->Apply(arc.start));
  const double sense = IsClockwise(arc.box) ? -1 : 1;
  const double turn = sense * (AngleOf(toUnitCircle->Apply(arc.end)) - start);
  double sweep = std::fmod(turn + kFullTurn, kFullTurn);
  if (IsZero(sweep)) sweep = kFullTurn;

  const Point first = fromUnitCircle.Apply(Direction(start));
  moveFirst ? MoveTo(first) : LineTo(first);
  AddArcCurves(fromUnitCircle, start, sense * sweep);
}

void ShapeBuilder::AddToPath(const record::AngleArc& arc) {
  if (arc.radius == 0) return LineTo(arc.centre);
  const double sense = yAxisDown_ ? -1 : 1;
  const double start = std::fmod(sense * arc.start, kFullTurn);
  double sweep = sense * arc.sweep;
  if (std::abs(sweep) > 2 * kFullTurn) {  // Further turns would only retrace the circle.
    sweep = std::copysign(kFullTurn, sweep) + std::fmod(sweep, kFullTurn);
  }
  const Matrix fromUnitCircle{arc.radius, 0, 0, arc.radius, arc.centre.x, arc.centre.y};
  LineTo(fromUnitCircle.Apply(Direction(start)));
  AddArcCurves(fromUnitCircle, start, sweep);
}

void ShapeBuilder::Rectangle(const Rect& box) {
  std::array<Point, 4> corners = box.Normalised().Corners();
  if (!IsClockwise(box)) std::swap(corners[1], corners[3]);
  path_.AddPolygon(corners, toSurface_);
}

// Four quarter ellipses in the corners of the box. The outline starts where the left side meets
// the corner at the top.
void ShapeBuilder::RoundRect(const Rect& box, Point corner, bool withSides) {
  const Rect outer = box.Normalised();
  const Point radii = Point{std::min(std::abs(corner.x), outer.Width()),
                            std::min(std::abs(corner.y), outer.Height())} *
                      0.5;
  const std::array<Point, 4> centres = outer.Widened(radii * -1).Corners();
  const bool forward = IsClockwise(box);
  MoveTo({outer.from.x, centres[0].y});
  for (int step = 0; step < 4; ++step) {
    const int quarter = forward ? step : 3 - step;
    const Matrix fromUnitCircle = Matrix::Onto({centres[quarter], centres[quarter] + radii});
    const double start = kQuarterTurn * (quarter + (forward ? 2 : 3));
    if (withSides && (step > 0 || !forward)) LineTo(fromUnitCircle.Apply(Direction(start)));
    AddArcCurves(fromUnitCircle, start, forward ? kQuarterTurn : -kQuarterTurn);
  }
  path_.CloseFigure();
}

void ShapeBuilder::AddToPath(const record::BoxShape& shape) {
  const Rect box = shape.box;
  // Only ArcTo starts at the current position or moves it; every other shape stands apart.
  if (shape.type == Type::ArcTo) return AddArc(shape, false);
  path_.AddApart([&] {
    switch (shape.type) {
      case Type::Rectangle:
        return Rectangle(box);
      case Type::Ellipse:
        return RoundRect(box, box.to - box.from, false);
      case Type::RoundRect:
        return RoundRect(box, shape.start, true);
      default:
        MoveTo(box.Centre());
        AddArc(shape, shape.type != Type::Pie);
        if (shape.type != Type::Arc) path_.CloseFigure();
    }
  });
}

}  // namespace kavolt::gfx
