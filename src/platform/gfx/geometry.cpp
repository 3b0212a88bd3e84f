#include "platform/gfx/geometry.h"

namespace kavolt::gfx {

Matrix Matrix::Rotation(double degrees) {
  const double cosine = std::cos(degrees * kRadiansPerDegree);
  const double sine = std::sin(degrees * kRadiansPerDegree);
  return {cosine, sine, -sine, cosine, 0, 0};
}

Matrix Matrix::Onto(Point origin, Point xEnd, Point yEnd) {
  const Point x = xEnd - origin;
  const Point y = yEnd - origin;
  return {x.x, x.y, y.x, y.y, origin.x, origin.y};
}

Rect Matrix::BoundsOf(const Rect& rect) const {
  Rect bounds{Apply(rect.from), Apply(rect.from)};
  for (const Point corner : rect.Corners()) bounds = bounds.Including(Apply(corner));
  return bounds;
}

bool Matrix::IsFinite() const { return std::isfinite(eM11 + eM12 + eM21 + eM22 + eDx + eDy); }

bool Matrix::IsIdentity() const {
  constexpr double kTolerance = 1e-6;
  return std::ranges::all_of(std::array{eM11 - 1, eM12, eM21, eM22 - 1, eDx, eDy},
                             [](double error) { return std::abs(error) < kTolerance; });
}

std::optional<Matrix> Matrix::Invert() const {
  const double d = Determinant();
  if (d == 0 || !std::isfinite(d)) return std::nullopt;
  Matrix inverse{eM22 / d, -eM12 / d, -eM21 / d, eM11 / d, 0, 0};
  const Point shift = inverse.ApplyToVector({-eDx, -eDy});
  inverse.eDx = shift.x;
  inverse.eDy = shift.y;
  if (!inverse.IsFinite()) return std::nullopt;
  return inverse;
}

Matrix Matrix::Multiply(const Matrix& next) const {
  const Point x = next.ApplyToVector({eM11, eM12});
  const Point y = next.ApplyToVector({eM21, eM22});
  const Point shift = next.Apply({eDx, eDy});
  const Matrix product{x.x, x.y, y.x, y.y, shift.x, shift.y};
  return product.IsIdentity() ? Matrix{} : product;
}

}  // namespace kavolt::gfx
