#include "coreutil/elimination.h"

#include <cmath>
#include <utility>

namespace kavolt::coreutil {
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
std::optional<DenseMatrix<double>> Eliminate(const DenseMatrix<double>& a, DenseMatrix<double> b) {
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

// With a unit diagonal, a pivot is the share of a column that the columns before it do not explain.
// Below this it is lost in the rounding of the sums.
constexpr long double kSmallestScaledPivot = 1e-15L;

}  // namespace

std::optional<std::vector<double>> SolveByFullPivoting(const DenseMatrix<double>& a,
                                                       std::span<const double> b) {
  DenseMatrix<double> column(a.Rows(), 1);
  for (int i = 0; i < a.Rows(); ++i) column(i, 0) = b[i];
  const std::optional<DenseMatrix<double>> solution = Eliminate(a, std::move(column));
  if (!solution) return std::nullopt;
  std::vector<double> x(a.Rows());
  for (int i = 0; i < a.Rows(); ++i) x[i] = (*solution)(i, 0);
  return x;
}

std::optional<DenseMatrix<double>> InvertByFullPivoting(const DenseMatrix<double>& a) {
  return Eliminate(a, DenseMatrix<double>::Identity(a.Rows()));
}

// Gauss-Jordan elimination in place of a copy.
std::optional<DenseMatrix<long double>> InvertPositiveDefinite(const DenseMatrix<long double>& a) {
  const int order = a.Rows();
  DenseMatrix<long double> m = a;
  std::vector<long double> scale(order);
  for (int i = 0; i < order; ++i) scale[i] = 1 / std::sqrt(m(i, i));
  const auto rescale = [&] {
    for (int i = 0; i < order; ++i) {
      for (int j = 0; j < order; ++j) m(i, j) *= scale[i] * scale[j];
    }
  };

  rescale();
  for (int k = 0; k < order; ++k) {
    const long double pivot = std::exchange(m(k, k), 1);
    if (!(pivot > kSmallestScaledPivot)) return std::nullopt;
    for (int j = 0; j < order; ++j) m(k, j) /= pivot;
    for (int i = 0; i < order; ++i) {
      if (i == k) continue;
      const long double factor = std::exchange(m(i, k), 0);
      for (int j = 0; j < order; ++j) m(i, j) -= factor * m(k, j);
    }
  }
  rescale();
  return m;
}

}  // namespace kavolt::coreutil
