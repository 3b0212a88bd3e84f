#pragma once

#include <optional>
#include <span>
#include <vector>

#include "objects/stat/real.h"

namespace kavolt::stat {

using NuCvec = std::vector<Real>;

Real Dot(std::span<const Real> a, std::span<const Real> b);

// A small square matrix.
class NuMX {
 public:
  explicit NuMX(int order = 0) : order_(order), cells_(order * order) {}

  static NuMX Identity(int order);

  int Order() const { return order_; }
  Real& operator()(int row, int column) { return cells_[row * order_ + column]; }
  Real operator()(int row, int column) const { return cells_[row * order_ + column]; }
  std::span<const Real> Row(int row) const { return {&cells_[row * order_], std::size_t(order_)}; }

  NuCvec operator*(std::span<const Real> vector) const;

  // v' M v
  Real QuadraticForm(std::span<const Real> vector) const { return Dot(vector, *this * vector); }

  // Of a matrix X'X; none if the columns of X depend on each other, whatever their units.
  std::optional<NuMX> Inverse() const;

 private:
  int order_;
  std::vector<Real> cells_;
};

}  // namespace kavolt::stat
