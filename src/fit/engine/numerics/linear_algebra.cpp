#include "fit/engine/numerics/linear_algebra.h"

#include <Eigen/SVD>

#include <cmath>
#include <numeric>

namespace kavolt::fit {
namespace {

// Normal equations square the condition number, so the extra digits are well spent here.
using WideRow = std::vector<long double>;

struct Pivot {
  int row = -1;
  int column = -1;
  long double size = 0;
};

Pivot FindPivot(const std::vector<WideRow>& rows, const std::vector<bool>& done) {
  Pivot pivot;
  const int n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    if (done[i]) continue;
    for (int j = 0; j < n; ++j) {
      if (!done[j] && std::abs(rows[i][j]) >= pivot.size) pivot = {i, j, std::abs(rows[i][j])};
    }
  }
  return pivot;
}

// Solves A X = B. Each pivot's row is moved to the position of its column, which turns A into the
// identity without any exchange of columns.
std::optional<Matrix> Eliminate(const Matrix& a, Matrix b) {
  const int n = a.Rows();
  std::vector<WideRow> rows(n);
  for (int i = 0; i < n; ++i) {
    rows[i].assign(a.Row(i).begin(), a.Row(i).end());
    rows[i].insert(rows[i].end(), b.Row(i).begin(), b.Row(i).end());
  }

  std::vector<bool> done(n);
  for (int pass = 0; pass < n; ++pass) {
    const Pivot pivot = FindPivot(rows, done);
    if (pivot.size == 0) return std::nullopt;
    const int k = pivot.column;
    done[k] = true;
    std::swap(rows[pivot.row], rows[k]);

    const long double divisor = rows[k][k];
    for (long double& cell : rows[k]) cell /= divisor;
    for (int i = 0; i < n; ++i) {
      const long double factor = rows[i][k];
      if (i == k || factor == 0) continue;
      for (std::size_t j = 0; j < rows[i].size(); ++j) rows[i][j] -= factor * rows[k][j];
    }
  }

  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < b.Columns(); ++j) b(i, j) = static_cast<double>(rows[i][n + j]);
  }
  return b;
}

}  // namespace

Matrix Matrix::Identity(int size) {
  Matrix identity(size, size);
  for (int i = 0; i < size; ++i) identity(i, i) = 1;
  return identity;
}

double Dot(std::span<const double> a, std::span<const double> b) {
  return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

Vector Multiply(const Matrix& a, std::span<const double> x) {
  Vector product(a.Rows());
  for (int i = 0; i < a.Rows(); ++i) product[i] = Dot(a.Row(i), x);
  return product;
}

std::optional<Vector> GaussJordanSolve(const Matrix& a, std::span<const double> b) {
  Matrix column(a.Rows(), 1);
  for (int i = 0; i < a.Rows(); ++i) column(i, 0) = b[i];
  const std::optional<Matrix> solution = Eliminate(a, std::move(column));
  if (!solution) return std::nullopt;
  Vector x(a.Rows());
  for (int i = 0; i < a.Rows(); ++i) x[i] = (*solution)(i, 0);
  return x;
}

std::optional<Matrix> GaussJordanInvert(const Matrix& a) {
  return Eliminate(a, Matrix::Identity(a.Rows()));
}

// Jacobi rotations leave a zero row and column exactly zero, so a parameter without influence is
// dropped even by a criterion far below the rounding error.
std::optional<Matrix> SingularValuePseudoInverse(const Matrix& a, double criterion) {
  const int n = a.Rows();
  Matrix inverse(n, n);
  if (n == 0) return inverse;

  Eigen::MatrixXd dense(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) dense(i, j) = a(i, j);
  }
  const Eigen::JacobiSVD<Eigen::MatrixXd, Eigen::NoQRPreconditioner> svd(
      dense, Eigen::ComputeFullU | Eigen::ComputeFullV);
  if (svd.info() != Eigen::Success) return std::nullopt;

  const Eigen::VectorXd& w = svd.singularValues();  // in falling order
  for (int k = 0; k < n && w[k] > 0 && w[k] >= w[0] * criterion; ++k) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) inverse(i, j) += svd.matrixV()(i, k) * svd.matrixU()(j, k) / w[k];
    }
  }
  return inverse;
}

}  // namespace kavolt::fit
