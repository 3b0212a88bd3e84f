#include "objects/stat/matrix.h"

#include <numeric>
#include <utility>

namespace kavolt::stat {
namespace {

// With a unit diagonal, a pivot is the share of a column that the columns before it do not explain.
// Below this it is lost in the rounding of the sums.
constexpr Real kSmallestPivot = 1e-15L;

}  // namespace

Real Dot(std::span<const Real> a, std::span<const Real> b) {
  return std::inner_product(a.begin(), a.end(), b.begin(), Real{0});
}

NuMX NuMX::Identity(int order) {
  NuMX identity(order);
  for (int i = 0; i < order; ++i) identity(i, i) = 1;
  return identity;
}

NuCvec NuMX::operator*(std::span<const Real> vector) const {
  NuCvec product(order_);
  for (int i = 0; i < order_; ++i) product[i] = Dot(Row(i), vector);
  return product;
}

// Gauss-Jordan elimination in place. A positive definite matrix needs no exchange of rows.
std::optional<NuMX> NuMX::Inverse() const {
  NuMX m = *this;
  NuCvec scale(order_);
  for (int i = 0; i < order_; ++i) scale[i] = 1 / std::sqrt(m(i, i));
  const auto rescale = [&] {
    for (int i = 0; i < order_; ++i) {
      for (int j = 0; j < order_; ++j) m(i, j) *= scale[i] * scale[j];
    }
  };

  rescale();
  for (int k = 0; k < order_; ++k) {
    const Real pivot = std::exchange(m(k, k), 1);
    if (!(pivot > kSmallestPivot)) return std::nullopt;
    for (int j = 0; j < order_; ++j) m(k, j) /= pivot;
    for (int i = 0; i < order_; ++i) {
      if (i == k) continue;
      const Real factor = std::exchange(m(i, k), 0);
      for (int j = 0; j < order_; ++j) m(i, j) -= factor * m(k, j);
    }
  }
  rescale();
  return m;
}

}  // namespace kavolt::stat
