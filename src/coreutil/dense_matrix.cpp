#include "coreutil/dense_matrix.h"

#include <numeric>

namespace kavolt::coreutil {
namespace {

template <class T>
T DotOf(std::span<const T> a, std::span<const T> b) {
  return std::inner_product(a.begin(), a.end(), b.begin(), T{0});
}

template <class T>
std::vector<T> ProductOf(const DenseMatrix<T>& a, std::span<const T> x) {
  std::vector<T> product(static_cast<std::size_t>(a.Rows()));
  for (int i = 0; i < a.Rows(); ++i) product[static_cast<std::size_t>(i)] = DotOf(a.Row(i), x);
  return product;
}

}  // namespace

double Dot(std::span<const double> a, std::span<const double> b) { return DotOf(a, b); }

long double Dot(std::span<const long double> a, std::span<const long double> b) {
  return DotOf(a, b);
}

std::vector<double> Multiply(const DenseMatrix<double>& a, std::span<const double> x) {
  return ProductOf(a, x);
}

std::vector<long double> Multiply(const DenseMatrix<long double>& a,
                                  std::span<const long double> x) {
  return ProductOf(a, x);
}

}  // namespace kavolt::coreutil
