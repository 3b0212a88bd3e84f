// A small dense matrix, stored by rows, for systems of at most a few hundred unknowns.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kavolt::coreutil {

template <class T>
class DenseMatrix {
 public:
  DenseMatrix() = default;
  DenseMatrix(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(Index(rows, 0, columns)) {}

  static DenseMatrix Identity(int size) {
    DenseMatrix identity(size, size);
    for (int i = 0; i < size; ++i) identity(i, i) = 1;
    return identity;
  }

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  T& operator()(int row, int column) { return cells_[Index(row, column, columns_)]; }
  T operator()(int row, int column) const { return cells_[Index(row, column, columns_)]; }
  std::span<T> Row(int row) { return {cells_.data() + Index(row, 0, columns_), Width()}; }
  std::span<const T> Row(int row) const {
    return {cells_.data() + Index(row, 0, columns_), Width()};
  }

 private:
  static std::size_t Index(int row, int column, int columns) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column);
  }
  std::size_t Width() const { return static_cast<std::size_t>(columns_); }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<T> cells_;
};

// The sum of the products, added up in order.
double Dot(std::span<const double> a, std::span<const double> b);
long double Dot(std::span<const long double> a, std::span<const long double> b);

// A x, each element the Dot of a row with x.
std::vector<double> Multiply(const DenseMatrix<double>& a, std::span<const double> x);
std::vector<long double> Multiply(const DenseMatrix<long double>& a,
                                  std::span<const long double> x);

}  // namespace kavolt::coreutil
