// The sums of a least-squares problem, formed a block of points at a time: the weighted sum of
// squares, the spread of the data and the normal equations. They know nothing of where the points
// come from.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "fit/engine/numerics/linear_algebra.h"

namespace kavolt::fit {

inline constexpr int kBlockPoints = 256;

// Up to kBlockPoints points: observed and fitted values, weights and, for the normal equations,
// the derivatives of the fitted values, a column for each parameter that they depend on.
class PointBlock {
 public:
  explicit PointBlock(int columns);

  int Count() const { return count_; }
  int Columns() const { return columns_; }
  bool IsFull() const { return count_ == kBlockPoints; }
  void Clear() { count_ = 0; }

  // The gradient is `gradient`[k], k < Columns(), or (columns)[k][index].
  void Add(double y, double fitted, double weight, const double* gradient = nullptr) {
    AddPoint(y, fitted, weight, [&](int k) { return gradient[k]; });
  }
  void Add(double y, double fitted, double weight, const double* const* columns,
           std::size_t index) {
    AddPoint(y, fitted, weight, [&](int k) { return columns[k][index]; });
  }

  // Unweighted points first, ..., first + count - 1 of the arrays; at most the room that is left.
  void AddRun(const double* y, const double* fitted, const double* const* columns,
              std::size_t first, int count) {
    std::copy_n(y + first, count, y_.data() + count_);
    std::copy_n(fitted + first, count, fitted_.data() + count_);
    std::fill_n(weights_.data() + count_, count, 1.0);
    for (int k = 0; k < columns_; ++k) {
      std::copy_n(columns[k] + first, count,
                  jacobian_.data() + std::size_t(k) * kBlockPoints + count_);
    }
    count_ += count;
  }
  int Room() const { return kBlockPoints - count_; }

  std::span<const double> Y() const { return {y_.data(), Size()}; }
  std::span<const double> Fitted() const { return {fitted_.data(), Size()}; }
  std::span<const double> Weights() const { return {weights_.data(), Size()}; }
  std::span<const double> Column(int k) const {
    return {jacobian_.data() + static_cast<std::size_t>(k) * kBlockPoints, Size()};
  }

 private:
  std::size_t Size() const { return static_cast<std::size_t>(count_); }

  void AddPoint(double y, double fitted, double weight, auto derivative) {
    y_[count_] = y;
    fitted_[count_] = fitted;
    weights_[count_] = weight;
    for (int k = 0; k < columns_; ++k) {
      jacobian_[std::size_t(k) * kBlockPoints + count_] = derivative(k);
    }
    ++count_;
  }

  int columns_;
  int count_ = 0;
  std::vector<double> y_, fitted_, weights_;
  std::vector<double> jacobian_;  // by columns of kBlockPoints
};

// The weighted sum of squared residuals, and of squared sizes (|y| + |f|)^2.
class SquareSums {
 public:
  friend class PassSums;

  // Adds the block's first `count` points, and gives the index of the first that overflows, which
  // ends the sums; `count` if none does.
  int Add(const PointBlock& block, int count);

  double Residuals() const { return residuals_; }
  double Sizes() const { return sizes_; }
  int Points() const { return points_; }

 private:
  double residuals_ = 0;
  double lostDigits_ = 0;
  double sizes_ = 0;
  int points_ = 0;
};

// The weighted sum of squares of y about its mean. Measuring from the first y keeps the digits
// that a large common offset would cancel.
class Spread {
 public:
  friend class PassSums;

  void Add(const PointBlock& block);
  double Value() const { return weights_ != 0 ? squares_ - sum_ * (sum_ / weights_) : 0; }

 private:
  std::optional<double> origin_;
  double weights_ = 0;
  double sum_ = 0;
  double squares_ = 0;
};

// J'WJ and J'W(y - f) over the columns of the blocks, which are `columns` among all parameters.
class NormalSums {
 public:
  friend class PassSums;

  explicit NormalSums(std::span<const int> columns);

  // The first point whose derivatives overflow; the block's count if none does.
  int FirstOverflow(const PointBlock& block);
  // After FirstOverflow has found none.
  void Add(const PointBlock& block);

  void AddTo(Matrix& alpha, Vector& beta) const;

 private:
  std::span<const int> columns_;
  Vector alpha_;  // the lower triangle, row by row
  Vector beta_;
  Vector weighted_;  // w J of a block, by columns
};

// The sums of one pass over unweighted points that lie in arrays of their own: observed and fitted
// values and, for the normal equations, a column of derivatives for each parameter. A loop over
// the points forms them all at once, each adding its terms in the order of the points as the sums
// of blocks do, so that they come out the same to the last bit, without the points being copied.
class PassSums {
 public:
  explicit PassSums(SquareSums& squares) : squares_(squares) {}
  PassSums(SquareSums& squares, Spread& spread, NormalSums& normal)
      : squares_(squares), spread_(&spread), normal_(&normal) {}

  // False, with nothing added, where some point would end the sums or there are too many columns
  // to keep in registers: those points go through a block, which finds the one that ends them.
  bool AddUnweighted(const double* y, const double* fitted, const double* const* columns,
                     int count);

 private:
  template <int kColumns>
  bool AddRun(const double* y, const double* fitted, const double* const* columns, int count);
  template <int... kColumns>
  static constexpr auto RunsByColumns(std::integer_sequence<int, kColumns...>);

  SquareSums& squares_;
  Spread* spread_ = nullptr;
  NormalSums* normal_ = nullptr;
};

}  // namespace kavolt::fit
