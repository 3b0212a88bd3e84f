// Points, rectangles, affine maps and colours.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <numbers>
#include <optional>

#include "platform/integers.h"

namespace kavolt::gfx {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Halves round up.
inline std::int32_t Round(double value) {
  return platform::SaturateTo<std::int32_t>(std::floor(value + 0.5));
}

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
  Point operator+(Point other) const { return {x + other.x, y + other.y}; }
  Point operator-(Point other) const { return {x - other.x, y - other.y}; }
  Point operator*(double factor) const { return {x * factor, y * factor}; }
};

struct IntPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;

  auto operator<=>(const IntPoint&) const = default;
  operator Point() const { return {static_cast<double>(x), static_cast<double>(y)}; }
};

inline IntPoint Round(Point point) { return {Round(point.x), Round(point.y)}; }

// Two opposite corners, in any order.
struct Rect {
  Point from;
  Point to;

  bool operator==(const Rect&) const = default;
  double Width() const { return to.x - from.x; }
  double Height() const { return to.y - from.y; }
  Point Centre() const { return (from + to) * 0.5; }
  std::array<Point, 4> Corners() const { return {from, {to.x, from.y}, to, {from.x, to.y}}; }

  // The same area with the smaller coordinates first, as the two below need it.
  Rect Normalised() const { return Rect{from, from}.Including(to); }
  Rect Including(Point p) const {
    return {{std::min(from.x, p.x), std::min(from.y, p.y)},
            {std::max(to.x, p.x), std::max(to.y, p.y)}};
  }
  Rect Widened(Point margin) const { return {from - margin, to + margin}; }
};

// Whole pixels; the right and bottom edges are outside.
struct IntRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  auto operator<=>(const IntRect&) const = default;
  operator Rect() const { return {IntPoint{left, top}, IntPoint{right, bottom}}; }
  bool IsEmpty() const { return left >= right || top >= bottom; }
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool Contains(IntPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  IntRect Intersection(const IntRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
};

inline IntRect Round(const Rect& rect) {
  const auto [from, to] = rect.Normalised();
  return {Round(from.x), Round(from.y), Round(to.x), Round(to.y)};
}

// Maps (x, y) to (eM11 x + eM21 y + eDx, eM12 x + eM22 y + eDy).
struct Matrix {
  double eM11 = 1;
  double eM12 = 0;
  double eM21 = 0;
  double eM22 = 1;
  double eDx = 0;
  double eDy = 0;

  static Matrix Translation(Point by) { return {1, 0, 0, 1, by.x, by.y}; }
  static Matrix Scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
  static Matrix Rotation(double degrees);

  // These take the unit square onto a rectangle, and onto the parallelogram of three corners.
  static Matrix Onto(const Rect& rect) {
    return {rect.Width(), 0, 0, rect.Height(), rect.from.x, rect.from.y};
  }
  static Matrix Onto(Point origin, Point xEnd, Point yEnd);

  bool operator==(const Matrix&) const = default;
  Point Apply(Point p) const { return Point{eDx, eDy} + ApplyToVector(p); }
  Point ApplyToVector(Point v) const { return {eM11 * v.x + eM21 * v.y, eM12 * v.x + eM22 * v.y}; }
  Rect BoundsOf(const Rect& rect) const;
  double Determinant() const { return eM11 * eM22 - eM12 * eM21; }
  bool IsFinite() const;
  bool IsIdentity() const;
  std::optional<Matrix> Invert() const;

  // This map first, then `next`. A product that is nearly the identity becomes it.
  Matrix Multiply(const Matrix& next) const;
};

inline constexpr Rect kUnitSquare{{0, 0}, {1, 1}};

// Red in the low byte, then green and blue; or kPaletteIndex and an index in the low 16 bits.
using Color = std::uint32_t;

inline constexpr Color kBlack = 0;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kPaletteIndex = 0x01000000;

constexpr Color Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return red | green << 8 | blue << 16;
}
constexpr std::uint8_t Red(Color color) { return color & 0xFF; }
constexpr std::uint8_t Green(Color color) { return color >> 8 & 0xFF; }
constexpr std::uint8_t Blue(Color color) { return color >> 16 & 0xFF; }
constexpr Color Inverse(Color color) { return ~color & kWhite; }
constexpr bool IsGray(Color color) {
  return Red(color) == Green(color) && Red(color) == Blue(color);
}

}  // namespace kavolt::gfx
