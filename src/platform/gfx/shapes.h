// The shape records turned into paths.
#pragma once

#include <span>

#include "platform/gfx/path.h"
#include "platform/gfx/records.h"

namespace kavolt::gfx {

// Turns the shape records into lines and cubic curves of a path.
class ShapeBuilder {
 public:
  ShapeBuilder(CPathList& path, const Matrix& toSurface, bool yAxisDown, bool counterClockwise)
      : path_(path),
        toSurface_(toSurface),
        yAxisDown_(yAxisDown),
        counterClockwise_(counterClockwise) {}

  void AddToPath(const record::PointCommand& line) { LineTo(line.point); }
  void AddToPath(const record::Poly& poly);
  void AddToPath(const record::BoxShape& shape);
  void AddToPath(const record::AngleArc& arc);

 private:
  using Points = std::span<const IntPoint>;

  void MoveTo(Point point) { path_.MoveTo(toSurface_.Apply(point)); }
  void LineTo(Point point) { path_.LineTo(toSurface_.Apply(point)); }
  void BezierTo(Point control1, Point control2, Point end);

  void LinesTo(Points points);
  void BeziersTo(Points points);
  void AddFigure(Points points, bool closed);
  void AddFigures(const record::Poly& poly, bool closed);
  void PolyDraw(const record::Poly& poly);

  bool IsClockwise(const Rect& box) const;
  void AddArc(const record::BoxShape& arc, bool moveFirst);
  void AddArcCurves(const Matrix& fromUnitCircle, double start, double sweep);
  void Rectangle(const Rect& box);
  void RoundRect(const Rect& box, Point corner, bool withSides);

  CPathList& path_;
  const Matrix& toSurface_;
  bool yAxisDown_;
  bool counterClockwise_;
};

}  // namespace kavolt::gfx
