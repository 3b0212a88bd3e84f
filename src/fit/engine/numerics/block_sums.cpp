#include "fit/engine/numerics/block_sums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/vector_clones.h"

namespace kavolt::fit {
namespace {

// Beyond these a square, or a sum of squares, is about to overflow.
constexpr double kLargestValue = 1e153;
constexpr double kLargestSum = 1.7e307;

bool IsModerate(double value) { return std::abs(value) <= kLargestValue; }

}  // namespace

PointBlock::PointBlock(int columns)
    : columns_(columns),
      y_(kBlockPoints),
      fitted_(kBlockPoints),
      weights_(kBlockPoints),
      jacobian_(static_cast<std::size_t>(columns) * kBlockPoints) {}

int SquareSums::Add(const PointBlock& block, int count) {
  const std::span<const double> y = block.Y(), fitted = block.Fitted(), weights = block.Weights();
  for (int i = 0; i < count;) {
    for (const int end = std::min(count, i + SegmentRoom(points_)); i < end; ++i) {
      const double residual = y[i] - fitted[i];
      const double size = std::abs(y[i]) + std::abs(fitted[i]);
      open_.AddResidual(residual * weights[i] * residual);
      open_.sizes += size * size * weights[i];
      ++points_;
      // The residual is at most `size`, so these tests cover its sum too.
      if (!IsModerate(size) || !IsModerate(size * weights[i]) ||
          total_.sizes + open_.sizes > kLargestSum) {
        return i;
      }
    }
    if (EndsASegment()) Fold();
  }
  return count;
}

// The sizes only grow, so that the segment's sum passes the largest where its last point does. A
// whole segment has folded its sums, to the same bits, as the sums of complete segments start from
// nothing.
bool SquareSums::AddSegment(const SquareSums& segment) {
  const Part sums = segment.Folded();
  if (total_.sizes + sums.sizes > kLargestSum) return false;
  open_ = sums;
  points_ += segment.points_;
  if (EndsASegment()) Fold();
  return true;
}

void Spread::Add(const PointBlock& block) {
  const std::span<const double> y = block.Y(), weights = block.Weights();
  if (!origin_ && !y.empty()) origin_ = y[0];
  for (std::size_t i = 0; i < y.size();) {
    for (const std::size_t end = std::min(y.size(), i + SegmentRoom(points_)); i < end; ++i) {
      const double offset = y[i] - *origin_;
      open_.weights += weights[i];
      open_.sum += weights[i] * offset;
      open_.squares += weights[i] * offset * offset;
      ++points_;
    }
    if (EndsASegment()) {
      total_.Add(open_);
      open_ = {};
    }
  }
}

void Spread::AddSegment(const Spread& segment) {
  if (!origin_) origin_ = segment.origin_;
  open_ = segment.Folded();
  points_ += segment.points_;
  if (EndsASegment()) {
    total_.Add(open_);
    open_ = {};
  }
}

NormalSums::NormalSums(std::span<const int> columns)
    : columns_(columns),
      alphaTotal_(columns.size() * (columns.size() + 1) / 2),
      betaTotal_(columns.size()),
      alpha_(alphaTotal_.size()),
      beta_(columns.size()),
      weighted_(columns.size() * kBlockPoints) {}

void NormalSums::Fold() {
  for (std::size_t cell = 0; cell < alpha_.size(); ++cell) alphaTotal_[cell] += alpha_[cell];
  for (std::size_t k = 0; k < beta_.size(); ++k) betaTotal_[k] += beta_[k];
  std::ranges::fill(alpha_, 0.0);
  std::ranges::fill(beta_, 0.0);
}

void NormalSums::AddSegment(const NormalSums& segment) {
  for (std::size_t cell = 0; cell < alpha_.size(); ++cell) {
    alpha_[cell] = segment.alphaTotal_[cell] + segment.alpha_[cell];
  }
  for (std::size_t k = 0; k < beta_.size(); ++k)
    beta_[k] = segment.betaTotal_[k] + segment.beta_[k];
  points_ += segment.points_;
  if (EndsASegment()) Fold();
}

namespace {

// Forms w J for a column and tells whether any of it overflows. The search for the point stays out
// of the loop, which the compiler then turns into vector code, for each processor what it can run.
KAVOLT_VECTOR_CLONES bool WeighColumn(const double* weights, const double* column, int count,
                                      double* weighted) {
  long overflows = 0;
  for (int i = 0; i < count; ++i) {
    weighted[i] = weights[i] * column[i];
    overflows |= static_cast<long>(!(std::abs(column[i]) <= kLargestValue)) |
                 static_cast<long>(!(std::abs(weighted[i]) <= kLargestValue));
  }
  return overflows != 0;
}

}  // namespace

int NormalSums::FirstOverflow(const PointBlock& block) {
  const std::span<const double> weights = block.Weights();
  const int count = block.Count();
  bool overflows = false;
  for (int k = 0; k < block.Columns(); ++k) {
    double* weighted = weighted_.data() + std::size_t(k) * kBlockPoints;
    overflows |= WeighColumn(weights.data(), block.Column(k).data(), count, weighted);
  }
  if (!overflows) return count;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < block.Columns(); ++k) {
      const double derivative = block.Column(k)[i];
      if (!IsModerate(derivative) || !IsModerate(weights[i] * derivative)) return i;
    }
  }
  return count;
}

namespace {

// The cells of the lower triangle and the right-hand side for the block's points first, ...,
// end - 1, each adding its terms in the order of the points, so that the sums are those of one
// point at a time. With the number of columns known to the compiler, they stay in registers
// through the block.
template <int kColumns>
void AddRankUpdates(const PointBlock& block, const double* weighted, int first, int end,
                    double* alpha, double* beta) {
  constexpr int columns = kColumns;
  constexpr int kCells = kColumns * (kColumns + 1) / 2;
  double a[kCells > 0 ? kCells : 1];
  double b[kColumns > 0 ? kColumns : 1];
  std::copy_n(alpha, columns * (columns + 1) / 2, a);
  std::copy_n(beta, columns, b);
  const std::span<const double> y = block.Y(), fitted = block.Fitted();
  const double* jacobian = block.Column(0).data();
  for (int i = first; i < end; ++i) {
    const double residual = y[i] - fitted[i];
    int cell = 0;
    for (int k = 0; k < columns; ++k) {
      const double wk = weighted[std::size_t(k) * kBlockPoints + i];
      for (int l = 0; l <= k; ++l) a[cell++] += wk * jacobian[std::size_t(l) * kBlockPoints + i];
      b[k] += wk * residual;
    }
  }
  std::copy_n(a, columns * (columns + 1) / 2, alpha);
  std::copy_n(b, columns, beta);
}

// Beyond this many columns the cells are kept in memory.
constexpr int kRegisterColumns = 8;

template <int... kColumns>
constexpr auto UpdatesByColumns(std::integer_sequence<int, kColumns...>) {
  using Update = void (*)(const PointBlock&, const double*, int, int, double*, double*);
  return std::array<Update, sizeof...(kColumns)>{&AddRankUpdates<kColumns>...};
}

}  // namespace

void NormalSums::Add(const PointBlock& block) {
  for (int first = 0; first < block.Count();) {
    const int end = std::min(block.Count(), first + SegmentRoom(points_));
    AddPoints(block, first, end);
    points_ += end - first;
    first = end;
    if (EndsASegment()) Fold();
  }
}

void NormalSums::AddPoints(const PointBlock& block, int first, int end) {
  static constexpr auto kUpdates =
      UpdatesByColumns(std::make_integer_sequence<int, kRegisterColumns + 1>());
  const int columns = block.Columns();
  if (columns <= kRegisterColumns) {
    kUpdates[columns](block, weighted_.data(), first, end, alpha_.data(), beta_.data());
    return;
  }
  // Too many for registers: the cells are summed point by point where they lie.
  const std::span<const double> y = block.Y(), fitted = block.Fitted();
  for (int i = first; i < end; ++i) {
    const double residual = y[i] - fitted[i];
    double* cell = alpha_.data();
    for (int k = 0; k < columns; ++k) {
      const double wk = weighted_[std::size_t(k) * kBlockPoints + i];
      for (int l = 0; l <= k; ++l) *cell++ += wk * block.Column(l)[i];
      beta_[k] += wk * residual;
    }
  }
}

namespace {

// What a run of unweighted points adds, kept in registers until all its points are known to fit.
template <int kColumns>
struct RunSums {
  static constexpr int kCells = kColumns * (kColumns + 1) / 2;

  double residuals, lostDigits, sizes;
  double weights, sum, squares;
  double a[kCells > 0 ? kCells : 1];
  double b[kColumns > 0 ? kColumns : 1];
};

// Whether some point of a run is too large to square: its size |y| + |f|, or a derivative. The
// test stays out of the loop of the sums, and the compiler turns it into vector code.
KAVOLT_VECTOR_CLONES bool AnyTooLarge(const double* y, const double* fitted, int count) {
  long overflows = 0;
  for (int i = 0; i < count; ++i) {
    overflows |= static_cast<long>(!IsModerate(std::abs(y[i]) + std::abs(fitted[i])));
  }
  return overflows != 0;
}

KAVOLT_VECTOR_CLONES bool AnyTooLarge(const double* column, int count) {
  long overflows = 0;
  for (int i = 0; i < count; ++i) overflows |= static_cast<long>(!IsModerate(column[i]));
  return overflows != 0;
}

// With a weight of 1 every product with the weight is exact, and the terms are those of the sums
// of a block.
template <int kColumns, bool kNormal>
void AddUnweightedPoints(const double* y, const double* fitted, const double* const* columns,
                         int count, double origin, RunSums<kColumns>& run) {
  for (int i = 0; i < count; ++i) {
    const double residual = y[i] - fitted[i];
    const double size = std::abs(y[i]) + std::abs(fitted[i]);
    const double term = residual * residual - run.lostDigits;
    const double sum = run.residuals + term;
    run.lostDigits = (sum - run.residuals) - term;
    run.residuals = sum;
    run.sizes += size * size;
    if constexpr (kNormal) {
      const double offset = y[i] - origin;
      run.weights += 1;
      run.sum += offset;
      run.squares += offset * offset;
      int cell = 0;
      for (int k = 0; k < kColumns; ++k) {
        const double derivative = columns[k][i];
        for (int l = 0; l <= k; ++l) run.a[cell++] += derivative * columns[l][i];
        run.b[k] += derivative * residual;
      }
    }
  }
}

// Four columns fill the lanes of a vector; more would not stay in registers.
constexpr int kLaneColumns = 4;

[[gnu::always_inline]] inline platform::FourDoubles Lanes(double value) {
  return platform::FourDoubles{value, value, value, value};
}

// The same for up to four columns, with the cells of a row of the triangle side by side in the
// lanes of one vector: each lane multiplies and adds as the point-by-point sums do, in the order of
// the points, so that every cell comes out the same to the last bit, and the lanes above the
// diagonal are left out at the end. The totals are taken into locals, which nothing that the loop
// writes can alias, so that they stay in registers.
template <int kColumns>
KAVOLT_VECTOR_CLONES void AddUnweightedPointsByLanes(const double* y, const double* fitted,
                                                     const double* const* columns, int count,
                                                     double origin, RunSums<kColumns>& run) {
  static_assert(kColumns >= 1 && kColumns <= kLaneColumns);
  using platform::FourDoubles;
  double residuals = run.residuals, lostDigits = run.lostDigits, sizes = run.sizes;
  double weights = run.weights, sum = run.sum, squares = run.squares;
  FourDoubles rows[kColumns] = {};
  FourDoubles right = {};
  for (int k = 0, cell = 0; k < kColumns; ++k) {
    for (int l = 0; l <= k; ++l) rows[k][l] = run.a[cell++];
    right[k] = run.b[k];
  }
  const double* column[kLaneColumns] = {};
  std::copy_n(columns, kColumns, column);
  for (int i = 0; i < count; ++i) {
    const double residual = y[i] - fitted[i];
    const double size = std::abs(y[i]) + std::abs(fitted[i]);
    const double term = residual * residual - lostDigits;
    const double total = residuals + term;
    lostDigits = (total - residuals) - term;
    residuals = total;
    sizes += size * size;
    const double offset = y[i] - origin;
    weights += 1;
    sum += offset;
    squares += offset * offset;
    FourDoubles derivatives = {};
    for (int k = 0; k < kColumns; ++k) derivatives[k] = column[k][i];
    for (int k = 0; k < kColumns; ++k) rows[k] += Lanes(derivatives[k]) * derivatives;
    right += derivatives * Lanes(residual);
  }
  run.residuals = residuals;
  run.lostDigits = lostDigits;
  run.sizes = sizes;
  run.weights = weights;
  run.sum = sum;
  run.squares = squares;
  for (int k = 0, cell = 0; k < kColumns; ++k) {
    for (int l = 0; l <= k; ++l) run.a[cell++] = rows[k][l];
    run.b[k] = right[k];
  }
}

}  // namespace

// The sum of sizes only grows, so that it passes the largest sum at some point only if it does so
// at the end. The run is cut where a segment of one of the sums ends; all that it adds is kept in
// locals until the run is known to fit.
template <int kColumns>
bool PassSums::AddRun(const double* y, const double* fitted, const double* const* columns,
                      int count) {
  if (AnyTooLarge(y, fitted, count)) return false;
  for (int k = 0; normal_ != nullptr && k < kColumns; ++k) {
    if (AnyTooLarge(columns[k], count)) return false;
  }
  constexpr int kCells = RunSums<kColumns>::kCells;
  SquareSums squares = squares_;
  Spread spread = spread_ != nullptr ? *spread_ : Spread();
  RunSums<kColumns> run{.residuals = squares.open_.residuals,
                        .lostDigits = squares.open_.lostDigits,
                        .sizes = squares.open_.sizes,
                        .weights = spread.open_.weights,
                        .sum = spread.open_.sum,
                        .squares = spread.open_.squares};
  double aTotal[kCells > 0 ? kCells : 1] = {};
  double bTotal[kColumns > 0 ? kColumns : 1] = {};
  int normalPoints = 0;
  if (normal_ != nullptr) {
    std::copy_n(normal_->alpha_.data(), kCells, run.a);
    std::copy_n(normal_->beta_.data(), kColumns, run.b);
    std::copy_n(normal_->alphaTotal_.data(), kCells, aTotal);
    std::copy_n(normal_->betaTotal_.data(), kColumns, bTotal);
    normalPoints = normal_->points_;
  }
  const double origin = spread.origin_.value_or(y[0]);
  for (int first = 0; first < count;) {
    int points = std::min(count - first, SegmentRoom(squares.points_));
    const double* column[kColumns > 0 ? kColumns : 1] = {};
    for (int k = 0; k < kColumns; ++k) column[k] = columns[k] + first;
    if (normal_ == nullptr) {
      AddUnweightedPoints<kColumns, false>(y + first, fitted + first, column, points, 0, run);
    } else {
      points = std::min({points, SegmentRoom(spread.points_), SegmentRoom(normalPoints)});
      if constexpr (kColumns >= 1 && kColumns <= kLaneColumns) {
        AddUnweightedPointsByLanes(y + first, fitted + first, column, points, origin, run);
      } else {
        AddUnweightedPoints<kColumns, true>(y + first, fitted + first, column, points, origin, run);
      }
    }
    first += points;
    squares.points_ += points;
    if (squares.EndsASegment()) {
      squares.total_.Add({run.residuals, run.lostDigits, run.sizes});
      run.residuals = run.lostDigits = run.sizes = 0;
    }
    if (normal_ == nullptr) continue;
    spread.points_ += points;
    normalPoints += points;
    if (spread.EndsASegment()) {
      spread.total_.Add({run.weights, run.sum, run.squares});
      run.weights = run.sum = run.squares = 0;
    }
    if (normalPoints % kSegmentPoints == 0) {
      for (int cell = 0; cell < kCells; ++cell) aTotal[cell] += std::exchange(run.a[cell], 0);
      for (int k = 0; k < kColumns; ++k) bTotal[k] += std::exchange(run.b[k], 0);
    }
  }
  if (squares.total_.sizes + run.sizes > kLargestSum) return false;
  squares.open_ = {run.residuals, run.lostDigits, run.sizes};
  squares_ = squares;
  if (normal_ == nullptr) return true;
  spread.origin_ = origin;
  spread.open_ = {run.weights, run.sum, run.squares};
  *spread_ = spread;
  std::copy_n(run.a, kCells, normal_->alpha_.data());
  std::copy_n(run.b, kColumns, normal_->beta_.data());
  std::copy_n(aTotal, kCells, normal_->alphaTotal_.data());
  std::copy_n(bTotal, kColumns, normal_->betaTotal_.data());
  normal_->points_ = normalPoints;
  return true;
}

template <int... kColumns>
constexpr auto PassSums::RunsByColumns(std::integer_sequence<int, kColumns...>) {
  using Add = bool (PassSums::*)(const double*, const double*, const double* const*, int);
  return std::array<Add, sizeof...(kColumns)>{&PassSums::AddRun<kColumns>...};
}

bool PassSums::AddUnweighted(const double* y, const double* fitted, const double* const* columns,
                             int count) {
  static constexpr auto kRuns =
      RunsByColumns(std::make_integer_sequence<int, kRegisterColumns + 1>());
  if (count == 0) return true;
  const std::size_t columnCount = normal_ != nullptr ? normal_->columns_.size() : 0;
  if (columnCount > kRegisterColumns) return false;
  return (this->*kRuns[columnCount])(y, fitted, columns, count);
}

void NormalSums::AddTo(Matrix& alpha, Vector& beta) const {
  std::size_t cell = 0;
  for (std::size_t k = 0; k < columns_.size(); ++k) {
    for (std::size_t l = 0; l <= k; ++l, ++cell) {
      alpha(columns_[l], columns_[k]) = alpha(columns_[k], columns_[l]) +=
          alphaTotal_[cell] + alpha_[cell];
    }
    beta[columns_[k]] += betaTotal_[k] + beta_[k];
  }
}

}  // namespace kavolt::fit
