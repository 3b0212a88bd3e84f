#include "fit/engine/numerics/linear_algebra.h"

#include <Eigen/SVD>

namespace kavolt::fit {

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
