#include "fit/engine/numerics/block_sums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "abi/missing.h"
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

namespace {

// Four numbers wherever they lie, which may alias any doubles.
using LooseFour =
    double __attribute__((vector_size(4 * sizeof(double)), aligned(sizeof(double)), may_alias));

[[gnu::always_inline]] inline platform::FourDoubles LoadFour(const double* from) {
  return *reinterpret_cast<const LooseFour*>(from);
}

[[gnu::always_inline]] inline void StoreFour(double* to, platform::FourDoubles four) {
  *reinterpret_cast<LooseFour*>(to) = four;
}

[[gnu::always_inline]] inline platform::FourDoubles Lanes(double value) {
  return platform::FourDoubles{value, value, value, value};
}

// -1 in the lanes whose number is missing or, with `bounded` -1, outside [low, high].
[[gnu::always_inline]] inline platform::FourMasks NotAdmitted(platform::FourDoubles four,
                                                              platform::FourDoubles missing,
                                                              platform::FourDoubles low,
                                                              platform::FourDoubles high,
                                                              platform::FourMasks bounded) {
  using platform::FourMasks;
  const FourMasks within = (FourMasks)(four >= low) & (FourMasks)(four <= high);
  return (FourMasks)(four == missing) | (bounded & ~within);
}

}  // namespace

// Each step takes four points of each lane, tests them, and turns the vectors of the lanes' points
// into those of the points' lanes.
KAVOLT_VECTOR_CLONES bool Interleave(const double* const* lanes, int count, double* interleaved,
                                     Admitted admitted) {
  using platform::FourDoubles;
  using platform::FourMasks;
  constexpr int kLanes = kSegmentsSideBySide;
  static_assert(kLanes == 4, "the lanes of FourDoubles");
  const double *lane0 = lanes[0], *lane1 = lanes[1], *lane2 = lanes[2], *lane3 = lanes[3];
  const double lowest = admitted.lowest, highest = admitted.highest;
  const long bounds = admitted.bounded ? -1 : 0;
  const FourMasks bounded = {bounds, bounds, bounds, bounds};
  const FourDoubles missing = Lanes(kMissingValue), low = Lanes(lowest), high = Lanes(highest);
  FourMasks refused = {};
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const FourDoubles v0 = LoadFour(lane0 + i), v1 = LoadFour(lane1 + i);
    const FourDoubles v2 = LoadFour(lane2 + i), v3 = LoadFour(lane3 + i);
    refused |= NotAdmitted(v0, missing, low, high, bounded) |
               NotAdmitted(v1, missing, low, high, bounded) |
               NotAdmitted(v2, missing, low, high, bounded) |
               NotAdmitted(v3, missing, low, high, bounded);
    const FourDoubles low01 = __builtin_shuffle(v0, v1, FourMasks{0, 4, 2, 6});
    const FourDoubles high01 = __builtin_shuffle(v0, v1, FourMasks{1, 5, 3, 7});
    const FourDoubles low23 = __builtin_shuffle(v2, v3, FourMasks{0, 4, 2, 6});
    const FourDoubles high23 = __builtin_shuffle(v2, v3, FourMasks{1, 5, 3, 7});
    double* to = interleaved + std::size_t(kLanes) * i;
    StoreFour(to, __builtin_shuffle(low01, low23, FourMasks{0, 1, 4, 5}));
    StoreFour(to + kLanes, __builtin_shuffle(high01, high23, FourMasks{0, 1, 4, 5}));
    StoreFour(to + 2 * kLanes, __builtin_shuffle(low01, low23, FourMasks{2, 3, 6, 7}));
    StoreFour(to + 3 * kLanes, __builtin_shuffle(high01, high23, FourMasks{2, 3, 6, 7}));
  }
  long left = 0;
  for (; i < count; ++i) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const double value = lanes[lane][i];
      const long outside =
          static_cast<long>(!(value >= lowest)) | static_cast<long>(!(value <= highest));
      left |= static_cast<long>(IsMissing(value)) | (bounds & outside);
      interleaved[std::size_t(kLanes) * i + lane] = value;
    }
  }
  return !platform::AnyLane(refused) && left == 0;
}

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
      beta_(columns.size()) {}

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
  weighted_.resize(columns_.size() * kBlockPoints);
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
  // Room for the derivatives of a point, one at least, where a pass of squares alone has none.
  static constexpr int kSlots = kColumns > 0 ? kColumns : 1;

  double residuals, lostDigits, sizes;
  double weights, sum, squares;
  double a[kCells > 0 ? kCells : 1];
  double b[kColumns > 0 ? kColumns : 1];
};

// Whether some point of a run is refused: too large to square, by its size |y| + |f| or by a
// derivative, or with a fitted value or derivative that is the missing value, which a pass that
// hands its values unchecked leaves to the sums. The test stays out of the loop of the sums, and
// the compiler turns it into vector code.
KAVOLT_VECTOR_CLONES bool AnyRefused(const double* y, const double* fitted, int count) {
  long refused = 0;
  for (int i = 0; i < count; ++i) {
    refused |= static_cast<long>(!IsModerate(std::abs(y[i]) + std::abs(fitted[i]))) |
               static_cast<long>(IsMissing(fitted[i]));
  }
  return refused != 0;
}

KAVOLT_VECTOR_CLONES bool AnyRefused(const double* column, int count) {
  long refused = 0;
  for (int i = 0; i < count; ++i) {
    refused |= static_cast<long>(!IsModerate(column[i])) | static_cast<long>(IsMissing(column[i]));
  }
  return refused != 0;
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

// Up to four runs side by side, lane i from the arrays of run i.
constexpr int kLanes = kSegmentsSideBySide;
static_assert(kLanes == 4, "the lanes of FourDoubles");

[[gnu::always_inline]] inline platform::FourDoubles Gather(const double* const* lanes, int i) {
  return platform::FourDoubles{lanes[0][i], lanes[1][i], lanes[2][i], lanes[3][i]};
}

template <int kColumns>
struct SideBySide {
  static constexpr int kColumnCount = kColumns;
  static constexpr bool kChecksPoints = false;  // they were checked before

  [[gnu::always_inline]] void Read(
      int i, platform::FourDoubles& y, platform::FourDoubles& fitted,
      platform::FourDoubles (&derivatives)[RunSums<kColumns>::kSlots]) const {
    y = Gather(this->y, i);
    fitted = Gather(this->fitted, i);
    for (int k = 0; k < kColumns; ++k) derivatives[k] = Gather(columns[k], i);
  }

  const double* y[kLanes];
  const double* fitted[kLanes];
  const double* columns[kColumns > 0 ? kColumns : 1][kLanes];
};

// The same runs from arrays that hold them interleaved, point i of run j at kLanes i + j.
template <int kColumns>
struct Interleaved {
  static constexpr int kColumnCount = kColumns;
  static constexpr bool kChecksPoints = true;

  [[gnu::always_inline]] static platform::FourDoubles At(const double* lanes, int i) {
    return LoadFour(lanes + std::size_t(kLanes) * i);
  }
  [[gnu::always_inline]] void Read(
      int i, platform::FourDoubles& y, platform::FourDoubles& fitted,
      platform::FourDoubles (&derivatives)[RunSums<kColumns>::kSlots]) const {
    y = At(this->y, i);
    fitted = At(this->fitted, i);
    for (int k = 0; k < kColumns; ++k) derivatives[k] = At(columns[k], i);
  }

  const double* y;
  const double* fitted;
  const double* columns[kColumns > 0 ? kColumns : 1];
};

// |value| in each lane, as std::abs gives it: the sign bit cleared.
[[gnu::always_inline]] inline platform::FourDoubles Abs(platform::FourDoubles value) {
  using platform::FourMasks;
  // A cast between vector types of one size keeps the bits, without a reference to the value.
  const auto sign = (FourMasks)Lanes(-0.0);
  return (platform::FourDoubles)((FourMasks)value & ~sign);
}

// The terms of one point of each run, to sums in the lanes.
template <int kColumns>
struct LaneSums {
  static constexpr int kCells = RunSums<kColumns>::kCells;
  using FourDoubles = platform::FourDoubles;

  [[gnu::always_inline]] void Add(FourDoubles y, FourDoubles fitted,
                                  const FourDoubles (&derivatives)[RunSums<kColumns>::kSlots]) {
    const FourDoubles residual = y - fitted;
    const FourDoubles size = Abs(y) + Abs(fitted);
    const FourDoubles term = residual * residual - lostDigits;
    const FourDoubles total = residuals + term;
    lostDigits = (total - residuals) - term;
    residuals = total;
    sizes += size * size;
    const FourDoubles offset = y - origin;
    sum += offset;
    squares += offset * offset;
    int cell = 0;
    for (int k = 0; k < kColumns; ++k) {
      for (int l = 0; l <= k; ++l) a[cell++] += derivatives[k] * derivatives[l];
      b[k] += derivatives[k] * residual;
    }
  }

  FourDoubles residuals, lostDigits, sizes, sum, squares, origin;
  FourDoubles a[kCells > 0 ? kCells : 1], b[RunSums<kColumns>::kSlots];
};

// `weights` + 1 + ... + 1, `count` times, as a loop adds them: at once where the sum is a whole
// number that stays exact.
double AddOnes(double weights, int count) {
  constexpr double kExactWhole = 0x1p52;
  if (weights == std::trunc(weights) && std::abs(weights) < kExactWhole) return weights + count;
  for (int i = 0; i < count; ++i) weights += 1;
  return weights;
}

// AddUnweightedPoints for four runs at once, each in a lane of its own with each sum's terms in the
// order of the points, so that every lane comes out as the run would alone, to the last bit. The
// chains of additions of the four are then in flight together.
//
// Where the points are not known to be summable, the loop tests them as it goes, as AnyRefused
// would, and gives false where it refuses some point; what it summed is then of no use.
template <class Points, int kColumns = Points::kColumnCount>
KAVOLT_VECTOR_CLONES bool AddUnweightedPointsSideBySide(const Points& points, int count,
                                                        const double* origins,
                                                        RunSums<kColumns>* runs) {
  static_assert(kColumns >= 0 && kColumns <= kLaneColumns);
  using platform::FourDoubles;
  using platform::FourMasks;
  const FourDoubles largest = Lanes(kLargestValue), missing = Lanes(kMissingValue);
  FourMasks refused = {};
  constexpr int kCells = RunSums<kColumns>::kCells;
  LaneSums<kColumns> sums;
  for (int lane = 0; lane < kLanes; ++lane) {
    const RunSums<kColumns>& run = runs[lane];
    sums.residuals[lane] = run.residuals;
    sums.lostDigits[lane] = run.lostDigits;
    sums.sizes[lane] = run.sizes;
    sums.sum[lane] = run.sum;
    sums.squares[lane] = run.squares;
    sums.origin[lane] = origins[lane];
    for (int cell = 0; cell < kCells; ++cell) sums.a[cell][lane] = run.a[cell];
    for (int k = 0; k < kColumns; ++k) sums.b[k][lane] = run.b[k];
  }
  const Points at = points;
  for (int i = 0; i < count; ++i) {
    FourDoubles y, fitted, derivatives[RunSums<kColumns>::kSlots];
    at.Read(i, y, fitted, derivatives);
    sums.Add(y, fitted, derivatives);
    if constexpr (Points::kChecksPoints) {
      FourMasks taken =
          (FourMasks)(Abs(y) + Abs(fitted) <= largest) & (FourMasks)(fitted != missing);
      for (int k = 0; k < kColumns; ++k) {
        taken &=
            (FourMasks)(Abs(derivatives[k]) <= largest) & (FourMasks)(derivatives[k] != missing);
      }
      refused |= ~taken;
    }
  }
  for (int lane = 0; lane < kLanes; ++lane) {
    RunSums<kColumns>& run = runs[lane];
    run.residuals = sums.residuals[lane];
    run.lostDigits = sums.lostDigits[lane];
    run.sizes = sums.sizes[lane];
    run.weights = AddOnes(run.weights, count);
    run.sum = sums.sum[lane];
    run.squares = sums.squares[lane];
    for (int cell = 0; cell < kCells; ++cell) run.a[cell] = sums.a[cell][lane];
    for (int k = 0; k < kColumns; ++k) run.b[k] = sums.b[k][lane];
  }
  return !platform::AnyLane(refused);
}

}  // namespace

// The sums of a PassSums while a run is added, in locals, which go back only once all the run is
// known to fit.
template <int kColumns>
struct PassSums::Open {
  static constexpr int kCells = RunSums<kColumns>::kCells;

  Open(const PassSums& sums, double firstY)
      : squares(sums.squares_),
        spread(sums.spread_ != nullptr ? *sums.spread_ : Spread()),
        normal(sums.normal_ != nullptr) {
    run = {.residuals = squares.open_.residuals,
           .lostDigits = squares.open_.lostDigits,
           .sizes = squares.open_.sizes,
           .weights = spread.open_.weights,
           .sum = spread.open_.sum,
           .squares = spread.open_.squares};
    if (normal) {
      std::copy_n(sums.normal_->alpha_.data(), kCells, run.a);
      std::copy_n(sums.normal_->beta_.data(), kColumns, run.b);
      std::copy_n(sums.normal_->alphaTotal_.data(), kCells, aTotal);
      std::copy_n(sums.normal_->betaTotal_.data(), kColumns, bTotal);
      normalPoints = sums.normal_->points_;
    }
    origin = spread.origin_.value_or(firstY);
  }

  // How many of the next `left` points no segment's end cuts.
  int Room(int left) const {
    const int points = std::min(left, SegmentRoom(squares.points_));
    return normal ? std::min({points, SegmentRoom(spread.points_), SegmentRoom(normalPoints)})
                  : points;
  }

  // After `points` more, the segments that they end are folded.
  void Advance(int points) {
    squares.points_ += points;
    if (squares.EndsASegment()) {
      squares.total_.Add({run.residuals, run.lostDigits, run.sizes});
      run.residuals = run.lostDigits = run.sizes = 0;
    }
    if (!normal) return;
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

  // The sum of sizes only grows, so that it passes the largest sum at some point only if it does
  // so at the end.
  bool Fits() const { return squares.total_.sizes + run.sizes <= kLargestSum; }

  // False, with nothing given back, where the run does not fit.
  bool Close(PassSums& sums) const {
    if (!Fits()) return false;
    GiveBack(sums);
    return true;
  }

  void GiveBack(PassSums& sums) const {
    sums.squares_ = squares;
    sums.squares_.open_ = {run.residuals, run.lostDigits, run.sizes};
    if (!normal) return;
    *sums.spread_ = spread;
    sums.spread_->origin_ = origin;
    sums.spread_->open_ = {run.weights, run.sum, run.squares};
    std::copy_n(run.a, kCells, sums.normal_->alpha_.data());
    std::copy_n(run.b, kColumns, sums.normal_->beta_.data());
    std::copy_n(aTotal, kCells, sums.normal_->alphaTotal_.data());
    std::copy_n(bTotal, kColumns, sums.normal_->betaTotal_.data());
    sums.normal_->points_ = normalPoints;
  }

  SquareSums squares;
  Spread spread;
  const bool normal;
  RunSums<kColumns> run;
  double aTotal[kCells > 0 ? kCells : 1] = {};
  double bTotal[kColumns > 0 ? kColumns : 1] = {};
  int normalPoints = 0;
  double origin;
};

template <int kColumns>
bool PassSums::Fits(const Run& run) const {
  if (AnyRefused(run.y, run.fitted, run.count)) return false;
  for (int k = 0; normal_ != nullptr && k < kColumns; ++k) {
    if (AnyRefused(run.columns[k], run.count)) return false;
  }
  return true;
}

// The run is cut where a segment of one of the sums ends.
template <int kColumns>
bool PassSums::AddRun(const double* y, const double* fitted, const double* const* columns,
                      int count) {
  if (!Fits<kColumns>({y, fitted, columns, count})) return false;
  Open<kColumns> open(*this, y[0]);
  for (int first = 0; first < count;) {
    const int points = open.Room(count - first);
    const double* column[kColumns > 0 ? kColumns : 1] = {};
    for (int k = 0; k < kColumns; ++k) column[k] = columns[k] + first;
    if (!open.normal) {
      AddUnweightedPoints<kColumns, false>(y + first, fitted + first, column, points, 0, open.run);
    } else if constexpr (kColumns >= 1 && kColumns <= kLaneColumns) {
      AddUnweightedPointsByLanes(y + first, fitted + first, column, points, open.origin, open.run);
    } else {
      AddUnweightedPoints<kColumns, true>(y + first, fitted + first, column, points, open.origin,
                                          open.run);
    }
    first += points;
    open.Advance(points);
  }
  return open.Close(*this);
}

// Where every run that has points has the same count, which no segment's end cuts, and the sums
// are of squares alone or have normal equations of up to four columns; else false, with nothing
// added.
template <int kColumns>
bool PassSums::AddSideBySide(std::span<PassSums> sums, std::span<const Run> runs,
                             std::span<bool> added) {
  if constexpr (kColumns > kLaneColumns) {
    return false;
  } else {
    const auto given = std::ranges::find_if(runs, [](const Run& run) { return run.count > 0; });
    const int count = given != runs.end() ? given->count : 0;
    std::array<std::optional<Open<kColumns>>, kLanes> open;
    for (std::size_t lane = 0; lane < sums.size(); ++lane) {
      if (runs[lane].count == 0) continue;
      // Sums of squares alone take no columns, and the lanes' other sums go nowhere.
      if ((kColumns > 0 && sums[lane].normal_ == nullptr) || runs[lane].count != count) {
        return false;
      }
      open[lane].emplace(sums[lane], runs[lane].y[0]);
      if (open[lane]->Room(count) != count) return false;
    }
    // Lanes without a run, or whose run would end their sums, repeat a lane that adds, and what
    // they sum is dropped.
    std::size_t filler = sums.size();
    std::array<bool, kLanes> summed{};
    for (std::size_t lane = 0; lane < sums.size(); ++lane) {
      added[lane] = runs[lane].count == 0 || sums[lane].Fits<kColumns>(runs[lane]);
      summed[lane] = runs[lane].count > 0 && added[lane];
      if (summed[lane] && filler == sums.size()) filler = lane;
    }
    if (filler == sums.size()) return true;
    SideBySide<kColumns> points{};
    RunSums<kColumns> lanes[kLanes];
    double origins[kLanes];
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      const std::size_t from = lane < sums.size() && summed[lane] ? lane : filler;
      points.y[lane] = runs[from].y;
      points.fitted[lane] = runs[from].fitted;
      for (int k = 0; k < kColumns; ++k) points.columns[k][lane] = runs[from].columns[k];
      lanes[lane] = open[from]->run;
      origins[lane] = open[from]->origin;
    }
    AddUnweightedPointsSideBySide(points, count, origins, lanes);
    for (std::size_t lane = 0; lane < sums.size(); ++lane) {
      if (!summed[lane]) continue;
      open[lane]->run = lanes[lane];
      open[lane]->Advance(count);
      added[lane] = open[lane]->Close(sums[lane]);
    }
    return true;
  }
}

template <int... kColumns>
constexpr auto PassSums::RunsByColumns(std::integer_sequence<int, kColumns...>) {
  using Add = bool (PassSums::*)(const double*, const double*, const double* const*, int);
  return std::array<Add, sizeof...(kColumns)>{&PassSums::AddRun<kColumns>...};
}

template <int kColumns>
bool PassSums::AddInterleaved(std::span<PassSums> sums, const double* y, const double* fitted,
                              const double* const* columns, int count) {
  if constexpr (kColumns < 1 || kColumns > kLaneColumns) {
    return false;
  } else {
    if (sums.size() != kLanes || count == 0) return false;
    std::array<std::optional<Open<kColumns>>, kLanes> open;
    RunSums<kColumns> lanes[kLanes];
    double origins[kLanes];
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      if (sums[lane].normal_ == nullptr) return false;
      open[lane].emplace(sums[lane], y[lane]);
      if (open[lane]->Room(count) != count) return false;
      lanes[lane] = open[lane]->run;
      origins[lane] = open[lane]->origin;
    }
    Interleaved<kColumns> at{.y = y, .fitted = fitted};
    std::copy_n(columns, kColumns, at.columns);
    if (!AddUnweightedPointsSideBySide(at, count, origins, lanes)) return false;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      open[lane]->run = lanes[lane];
      open[lane]->Advance(count);
      if (!open[lane]->Fits()) return false;
    }
    for (std::size_t lane = 0; lane < kLanes; ++lane) open[lane]->GiveBack(sums[lane]);
    return true;
  }
}

template <int... kColumns>
constexpr auto PassSums::InterleavedByColumns(std::integer_sequence<int, kColumns...>) {
  using Add =
      bool (*)(std::span<PassSums>, const double*, const double*, const double* const*, int);
  return std::array<Add, sizeof...(kColumns)>{&PassSums::AddInterleaved<kColumns>...};
}

bool PassSums::AddUnweightedInterleaved(std::span<PassSums> sums, const double* y,
                                        const double* fitted, const double* const* columns,
                                        int count) {
  static constexpr auto kAdds =
      InterleavedByColumns(std::make_integer_sequence<int, kLaneColumns + 1>());
  if (sums.empty() || sums[0].normal_ == nullptr) return false;
  const std::size_t columnCount = sums[0].normal_->columns_.size();
  const bool alike =
      columnCount <= kLaneColumns && std::ranges::all_of(sums, [&](const PassSums& each) {
        return each.normal_ != nullptr && each.normal_->columns_.size() == columnCount;
      });
  return alike && kAdds[columnCount](sums, y, fitted, columns, count);
}

template <int... kColumns>
constexpr auto PassSums::SidesByColumns(std::integer_sequence<int, kColumns...>) {
  using Add = bool (*)(std::span<PassSums>, std::span<const Run>, std::span<bool>);
  return std::array<Add, sizeof...(kColumns)>{&PassSums::AddSideBySide<kColumns>...};
}

void PassSums::AddUnweighted(std::span<PassSums> sums, std::span<const Run> runs,
                             std::span<bool> added) {
  static constexpr auto kSides =
      SidesByColumns(std::make_integer_sequence<int, kLaneColumns + 1>());
  const auto columnsOf = [](const PassSums& each) {
    return each.normal_ != nullptr ? each.normal_->columns_.size() : 0;
  };
  const std::size_t columnCount = sums.empty() ? 0 : columnsOf(sums[0]);
  const bool alike = sums.size() > 1 && sums.size() <= kLanes && columnCount <= kLaneColumns &&
                     std::ranges::all_of(sums, [&](const PassSums& each) {
                       return columnsOf(each) == columnCount;
                     });
  if (alike && kSides[columnCount](sums, runs, added)) return;
  for (std::size_t i = 0; i < sums.size(); ++i) {
    added[i] = sums[i].AddUnweighted(runs[i].y, runs[i].fitted, runs[i].columns, runs[i].count);
  }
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
