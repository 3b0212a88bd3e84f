#include "objects/stat/matrix.h"

#include <utility>

#include "coreutil/elimination.h"

namespace kavolt::stat {

NuMX NuMX::Identity(int order) { return NuMX(DenseMatrix::Identity(order)); }

std::optional<NuMX> NuMX::Inverse() const {
  auto inverse = coreutil::InvertPositiveDefinite(*this);
  if (!inverse) return std::nullopt;
  return NuMX(std::move(*inverse));
}

}  // namespace kavolt::stat
