// The small square matrices of the statistics.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "coreutil/dense_matrix.h"
#include "objects/stat/real.h"

namespace kavolt::stat {

using NuCvec = std::vector<Real>;

using coreutil::Dot;

// A small square matrix.
class NuMX : public coreutil::DenseMatrix<Real> {
 public:
  explicit NuMX(int order = 0) : DenseMatrix(order, order) {}

  static NuMX Identity(int order);

  int Order() const { return Rows(); }

  NuCvec operator*(std::span<const Real> vector) const { return coreutil::Multiply(*this, vector); }

  // v' M v
  Real QuadraticForm(std::span<const Real> vector) const { return Dot(vector, *this * vector); }

  // Of a matrix X'X; none if the columns of X depend on each other, whatever their units.
  std::optional<NuMX> Inverse() const;

 private:
  explicit NuMX(DenseMatrix matrix) : DenseMatrix(std::move(matrix)) {}
};

}  // namespace kavolt::stat
