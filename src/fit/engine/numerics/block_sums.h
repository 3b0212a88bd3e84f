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

// The sums follow a fixed order, whatever does the adding: the points go in segments of this many,
// counted from the first point of the sums, each summed alone in the order of its points, and the
// segments' sums are added in their order. Segments can then be summed on several threads and give
// the same bits as one thread.
inline constexpr int kSegmentPoints = 16 * kBlockPoints;

// Segments whose sums can be formed side by side, as PassSums does for several at once.
inline constexpr int kSegmentsSideBySide = 4;

// What the numbers of points that are summed together may be: none the missing value and, where
// `bounded`, none outside [lowest, highest].
struct Admitted {
  bool bounded = false;
  double lowest = 0, highest = 0;
};

// interleaved[kSegmentsSideBySide i + j] = lanes[j][i] for i < count; false, with all of them
// interleaved all the same, where some number of the lanes is not `admitted`.
bool Interleave(const double* const* lanes, int count, double* interleaved, Admitted admitted = {});

// The room left in the segment that the `points`-th point would open.
inline int SegmentRoom(int points) { return kSegmentPoints - points % kSegmentPoints; }

// The weighted sum of squared residuals, and of squared sizes (|y| + |f|)^2.
class SquareSums {
 public:
  friend class PassSums;

  // Adds the block's first `count` points, and gives the index of the first that overflows, which
  // ends the sums; `count` if none does.
  int Add(const PointBlock& block, int count);

  // The sums of the next segment, or of the start of it, summed on their own. False, with nothing
  // added, where they would end the sums. Requires that the last segment is complete.
  bool AddSegment(const SquareSums& segment);
  bool EndsASegment() const { return points_ % kSegmentPoints == 0; }

  double Residuals() const { return Folded().residuals; }
  double Sizes() const { return Folded().sizes; }
  int Points() const { return points_; }

  // A segment's sums, or the sums of the segments before it. The residuals are compensated, since
  // the stop rule compares sums that differ in their last digits.
  struct Part {
    double residuals = 0;
    double lostDigits = 0;
    double sizes = 0;

    void AddResidual(double square) {
      const double term = square - lostDigits;
      const double sum = residuals + term;
      lostDigits = (sum - residuals) - term;
      residuals = sum;
    }
    void Add(const Part& segment) {
      AddResidual(segment.residuals);
      lostDigits += segment.lostDigits;
      sizes += segment.sizes;
    }
  };

 private:
  Part Folded() const {
    Part total = total_;
    total.Add(open_);
    return total;
  }
  void Fold() {
    total_.Add(open_);
    open_ = {};
  }

  Part total_;  // of the complete segments
  Part open_;   // of the segment that the points now go to
  int points_ = 0;
};

// The weighted sum of squares of y about its mean. Measuring from the first y keeps the digits
// that a large common offset would cancel.
class Spread {
 public:
  friend class PassSums;

  Spread() = default;
  // For the sums of a segment, which measure from the origin of all the points.
  explicit Spread(std::optional<double> origin) : origin_(origin) {}

  void Add(const PointBlock& block);
  // As SquareSums::AddSegment.
  void AddSegment(const Spread& segment);
  bool EndsASegment() const { return points_ % kSegmentPoints == 0; }
  std::optional<double> Origin() const { return origin_; }
  double Value() const {
    const Part total = Folded();
    return total.weights != 0 ? total.squares - total.sum * (total.sum / total.weights) : 0;
  }

  struct Part {
    double weights = 0;
    double sum = 0;
    double squares = 0;

    void Add(const Part& segment) {
      weights += segment.weights;
      sum += segment.sum;
      squares += segment.squares;
    }
  };

 private:
  Part Folded() const {
    Part total = total_;
    total.Add(open_);
    return total;
  }

  std::optional<double> origin_;
  Part total_, open_;
  int points_ = 0;
};

// J'WJ and J'W(y - f) over the columns of the blocks, which are `columns` among all parameters.
// Their segments are counted from the first point that they get.
class NormalSums {
 public:
  friend class PassSums;

  explicit NormalSums(std::span<const int> columns);

  // The first point whose derivatives overflow; the block's count if none does.
  int FirstOverflow(const PointBlock& block);
  // After FirstOverflow has found none.
  void Add(const PointBlock& block);
  // As SquareSums::AddSegment.
  void AddSegment(const NormalSums& segment);
  bool EndsASegment() const { return points_ % kSegmentPoints == 0; }

  void AddTo(Matrix& alpha, Vector& beta) const;

 private:
  void AddPoints(const PointBlock& block, int first, int end);
  void Fold();

  std::span<const int> columns_;
  // The lower triangle, row by row, and the right-hand side: of the complete segments, and of the
  // segment that the points now go to.
  Vector alphaTotal_, betaTotal_;
  Vector alpha_, beta_;
  Vector
      weighted_;  // w J of a block, by columns, made by the first block: sums of segments take none
  int points_ = 0;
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

  // Points of one sums' run, from arrays of their own; none where the count is 0.
  struct Run {
    const double* y;
    const double* fitted;
    const double* const* columns;
    int count;
  };
  // The same for the runs of several sums at once, runs[i] to sums[i], as each would add its own:
  // the sums of up to kSegmentsSideBySide go side by side in the lanes of vectors, each lane adding
  // its terms as one sums' loop does, so that every sum comes out the same to the last bit. A sum
  // of squares with compensation is one long chain of additions, which several run faster than one.
  // added[i] tells whether sums[i] took its run.
  static void AddUnweighted(std::span<PassSums> sums, std::span<const Run> runs,
                            std::span<bool> added);
  // The same for kSegmentsSideBySide sums whose runs of `count` points lie interleaved in the same
  // arrays, point i of sums[j] at kSegmentsSideBySide i + j, which are read as the vectors' lanes.
  // All or nothing: false, with nothing added to any, where some point would end its sums or the
  // sums cannot go side by side.
  static bool AddUnweightedInterleaved(std::span<PassSums> sums, const double* y,
                                       const double* fitted, const double* const* columns,
                                       int count);

 private:
  template <int kColumns>
  struct Open;
  template <int kColumns>
  bool Fits(const Run& run) const;
  template <int kColumns>
  bool AddRun(const double* y, const double* fitted, const double* const* columns, int count);
  template <int kColumns>
  static bool AddSideBySide(std::span<PassSums> sums, std::span<const Run> runs,
                            std::span<bool> added);
  template <int... kColumns>
  static constexpr auto RunsByColumns(std::integer_sequence<int, kColumns...>);
  template <int kColumns>
  static bool AddInterleaved(std::span<PassSums> sums, const double* y, const double* fitted,
                             const double* const* columns, int count);
  template <int... kColumns>
  static constexpr auto SidesByColumns(std::integer_sequence<int, kColumns...>);
  template <int... kColumns>
  static constexpr auto InterleavedByColumns(std::integer_sequence<int, kColumns...>);

  SquareSums& squares_;
  Spread* spread_ = nullptr;
  NormalSums* normal_ = nullptr;
};

}  // namespace kavolt::fit
