// Dense linear algebra for systems of at most a few hundred unknowns.
#pragma once

#include <optional>
#include <vector>

#include "coreutil/dense_matrix.h"
#include "coreutil/elimination.h"

namespace kavolt::fit {

using Vector = std::vector<double>;
using Matrix = coreutil::DenseMatrix<double>;

using coreutil::Dot;
using coreutil::InvertByFullPivoting;
using coreutil::Multiply;
using coreutil::SolveByFullPivoting;

// From the singular value decomposition of a square matrix, leaving out the singular values below
// `criterion` times the largest. Fails for a matrix that is not finite.
std::optional<Matrix> SingularValuePseudoInverse(const Matrix& a, double criterion);

}  // namespace kavolt::fit
