// Dense linear algebra for systems of at most a few hundred unknowns.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace kavolt::fit {

using Vector = std::vector<double>;

class Matrix {
 public:
  Matrix() = default;
  Matrix(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows * columns) {}
  static Matrix Identity(int size);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  double& operator()(int row, int column) { return cells_[row * columns_ + column]; }
  double operator()(int row, int column) const { return cells_[row * columns_ + column]; }
  std::span<double> Row(int row) { return {cells_.data() + row * columns_, Width()}; }
  std::span<const double> Row(int row) const { return {cells_.data() + row * columns_, Width()}; }

 private:
  std::size_t Width() const { return columns_; }

  int rows_ = 0;
  int columns_ = 0;
  Vector cells_;
};

double Dot(std::span<const double> a, std::span<const double> b);
Vector Multiply(const Matrix& a, std::span<const double> x);

// Gauss-Jordan elimination with full pivoting. Only a pivot of exactly zero makes them fail.
std::optional<Vector> GaussJordanSolve(const Matrix& a, std::span<const double> b);
std::optional<Matrix> GaussJordanInvert(const Matrix& a);

// From the singular value decomposition of a square matrix, leaving out the singular values below
// `criterion` times the largest. Fails for a matrix that is not finite.
std::optional<Matrix> SingularValuePseudoInverse(const Matrix& a, double criterion);

}  // namespace kavolt::fit
