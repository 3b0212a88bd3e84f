#include "core/routines/lu.h"

#include <Eigen/LU>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "abi/host_routines.h"

namespace kavolt::core {
namespace {

using Matrix = Eigen::MatrixXd;
using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Rows = Eigen::Map<RowMajorMatrix, 0, Eigen::OuterStride<>>;
using ConstRows = Eigen::Map<const RowMajorMatrix, 0, Eigen::OuterStride<>>;

// Elimination makes pivot k by subtracting the products l(k,j) u(j,k) from an element. A pivot
// that is no larger than the rounding error of those products could as well be zero. Unlike a
// comparison with the largest pivot, this test lets a badly scaled regular matrix pass.
bool HasLostPivot(const Matrix& factors) {
  const double tolerance =
      static_cast<double>(factors.rows()) * std::numeric_limits<double>::epsilon();
  for (Eigen::Index k = 0; k < factors.rows(); ++k) {
    const double subtracted =
        factors.row(k).head(k).cwiseAbs().dot(factors.col(k).head(k).cwiseAbs());
    if (std::abs(factors(k, k)) <= tolerance * subtracted) return true;
  }
  return false;
}

}  // namespace

std::int32_t FactorLu(std::int32_t order, double* matrix, std::int32_t stride, std::int32_t* pivots,
                      double* mantissa, std::int32_t* exponent) try {
  if (order < 1 || stride < order) return abi::kRoutineBadArgument;
  Rows rows(matrix, order, order, Eigen::OuterStride<>(stride));
  if (!rows.allFinite()) return abi::kRoutineBadArgument;

  const Eigen::PartialPivLU<Matrix> lu(rows);
  if (!lu.matrixLU().allFinite() || HasLostPivot(lu.matrixLU())) return abi::kRoutineSingular;
  rows = lu.matrixLU();
  std::copy_n(lu.permutationP().indices().data(), order, pivots);

  *mantissa = static_cast<double>(lu.permutationP().determinant());
  *exponent = 0;
  for (const double pivot : rows.diagonal()) {
    int shift = 0;
    *mantissa = std::frexp(*mantissa * pivot, &shift);
    *exponent += shift;
  }
  return abi::kRoutineDone;
} catch (const std::bad_alloc&) {
  return abi::kRoutineNoMemory;
}

std::int32_t SolveLu(std::int32_t order, std::int32_t count, const double* factors,
                     std::int32_t stride, const std::int32_t* pivots, double* rightSides,
                     std::int32_t rightStride) try {
  if (order < 1 || count < 1 || stride < order || rightStride < count)
    return abi::kRoutineBadArgument;
  const Matrix lu = ConstRows(factors, order, order, Eigen::OuterStride<>(stride));
  Rows rows(rightSides, order, count, Eigen::OuterStride<>(rightStride));

  Matrix solution(order, count);
  for (std::int32_t row = 0; row < order; ++row) solution.row(pivots[row]) = rows.row(row);
  lu.triangularView<Eigen::UnitLower>().solveInPlace(solution);
  lu.triangularView<Eigen::Upper>().solveInPlace(solution);
  if (!solution.allFinite()) return abi::kRoutineSingular;
  rows = solution;
  return abi::kRoutineDone;
} catch (const std::bad_alloc&) {
  return abi::kRoutineNoMemory;
}

}  // namespace kavolt::core
