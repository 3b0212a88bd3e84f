#include "core/routines/bicubic_spline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace kavolt::core {
namespace {

constexpr std::int32_t kFewestKnots = 4;

// What the state keeps of each grid point, in the order of `z`.
enum NodePart : std::size_t { kValue, kSlopeX, kSlopeY, kTwist, kNodeSize };

using Knots = std::span<const double>;

// The slopes of a cubic spline at its knots solve a tridiagonal system whose matrix depends on the
// knots alone (de Boor, A Practical Guide to Splines, chapter IV), so it is eliminated only once.
class SlopeSystem {
 public:
  explicit SlopeSystem(Knots knots)
      : last_(knots.size() - 1), widths_(last_), rises_(last_), rows_(knots.size()) {
    for (std::size_t i = 0; i < last_; ++i) widths_[i] = knots[i + 1] - knots[i];
    rows_[0] = {0, widths_[1], widths_[0] + widths_[1]};
    for (std::size_t i = 1; i < last_; ++i)
      rows_[i] = {widths_[i], 2 * (widths_[i - 1] + widths_[i]), widths_[i - 1]};
    rows_[last_] = {widths_[last_ - 1] + widths_[last_ - 2], widths_[last_ - 2], 0};
    for (std::size_t i = 1; i <= last_; ++i) {
      rows_[i].below /= rows_[i - 1].diagonal;
      rows_[i].diagonal -= rows_[i].below * rows_[i - 1].above;
    }
  }

  // Both arrays have an entry for each knot, `stride` apart.
  void Solve(const double* values, double* slopes, std::size_t stride) {
    const auto slope = [&](std::size_t i) -> double& { return slopes[i * stride]; };
    for (std::size_t i = 0; i < last_; ++i)
      rises_[i] = (values[(i + 1) * stride] - values[i * stride]) / widths_[i];
    slope(0) = EndCondition(0, 1);
    for (std::size_t i = 1; i < last_; ++i)
      slope(i) = 3 * (widths_[i] * rises_[i - 1] + widths_[i - 1] * rises_[i]);
    slope(last_) = EndCondition(last_ - 1, last_ - 2);

    for (std::size_t i = 1; i <= last_; ++i) slope(i) -= rows_[i].below * slope(i - 1);
    slope(last_) /= rows_[last_].diagonal;
    for (std::size_t i = last_; i-- > 0;)
      slope(i) = (slope(i) - rows_[i].above * slope(i + 1)) / rows_[i].diagonal;
  }

 private:
  struct Row {
    double below, diagonal, above;
  };

  // The third derivative does not jump between the outermost interval and its neighbour.
  double EndCondition(std::size_t outer, std::size_t inner) const {
    const double both = widths_[outer] + widths_[inner];
    return ((widths_[outer] + 2 * both) * widths_[inner] * rises_[outer] +
            widths_[outer] * widths_[outer] * rises_[inner]) /
           both;
  }

  std::size_t last_;
  std::vector<double> widths_;
  std::vector<double> rises_;
  std::vector<Row> rows_;
};

bool AreKnots(Knots knots) {
  return std::ranges::all_of(knots, [](double knot) { return std::isfinite(knot); }) &&
         std::ranges::adjacent_find(knots, std::greater_equal()) == knots.end();
}

// Memory that kReleaseBlock can take back.
using Block = std::unique_ptr<double[], decltype(&std::free)>;

Block Allocate(std::size_t count) {
  Block block(static_cast<double*>(std::calloc(count, sizeof(double))), std::free);
  if (!block) throw std::bad_alloc();
  return block;
}

Block CopyOf(Knots knots) {
  Block block = Allocate(knots.size());
  std::ranges::copy(knots, block.get());
  return block;
}

// Where a coordinate lies between two neighbouring knots.
struct Interval {
  Interval(Knots knots, double coordinate)
      : index(std::upper_bound(knots.begin() + 1, knots.end() - 1, coordinate) - knots.begin() - 1),
        width(knots[index + 1] - knots[index]),
        t((coordinate - knots[index]) / width) {}

  // The cubic with these values and slopes at the two knots.
  double Hermite(double from, double fromSlope, double to, double toSlope) const {
    const double rise = to - from;
    const double bend = (1 - t) * (fromSlope * width - rise) + t * (rise - toSlope * width);
    return std::lerp(from, to, t) + t * (1 - t) * bend;
  }

  std::size_t index;
  double width;
  double t;
};

}  // namespace

std::int32_t SetUpSpline(std::int32_t columns, std::int32_t rows, const double* xs,
                         const double* ys, const double* z, abi::SplineState* state) try {
  if (columns < kFewestKnots || rows < kFewestKnots) return abi::kRoutineBadArgument;
  const Knots xKnots(xs, columns);
  const Knots yKnots(ys, rows);
  if (!AreKnots(xKnots) || !AreKnots(yKnots)) return abi::kRoutineBadArgument;

  const std::size_t count = xKnots.size() * yKnots.size();
  const std::size_t columnSize = yKnots.size() * kNodeSize;
  Block nodes = Allocate(count * kNodeSize);
  for (std::size_t i = 0; i < count; ++i) nodes[i * kNodeSize + kValue] = z[i];
  SlopeSystem alongX(xKnots);
  for (std::size_t row = 0; row < yKnots.size(); ++row) {
    double* node = &nodes[row * kNodeSize];
    alongX.Solve(node + kValue, node + kSlopeX, columnSize);
  }
  SlopeSystem alongY(yKnots);
  for (std::size_t column = 0; column < xKnots.size(); ++column) {
    double* node = &nodes[column * columnSize];
    alongY.Solve(node + kValue, node + kSlopeY, kNodeSize);
    alongY.Solve(node + kSlopeX, node + kTwist, kNodeSize);
  }

  Block xCopy = CopyOf(xKnots);
  Block yCopy = CopyOf(yKnots);
  *state = {columns, rows, xCopy.release(), yCopy.release(), nodes.release()};
  return abi::kRoutineDone;
} catch (const std::bad_alloc&) {
  return abi::kRoutineNoMemory;
}

std::int32_t EvaluateSpline(std::int32_t count, const double* xs, const double* ys, double* values,
                            const abi::SplineState* state) {
  if (state->nodes == nullptr) return abi::kRoutineBadArgument;
  for (std::int32_t i = 0; i < count; ++i) {
    const Interval x(Knots(state->xs, state->columns), xs[i]);
    const Interval y(Knots(state->ys, state->rows), ys[i]);
    const auto alongY = [&](std::size_t column, NodePart value, NodePart slope) {
      const double* from = state->nodes + (column * state->rows + y.index) * kNodeSize;
      const double* to = from + kNodeSize;
      return y.Hermite(from[value], from[slope], to[value], to[slope]);
    };
    values[i] =
        x.Hermite(alongY(x.index, kValue, kSlopeY), alongY(x.index, kSlopeX, kTwist),
                  alongY(x.index + 1, kValue, kSlopeY), alongY(x.index + 1, kSlopeX, kTwist));
  }
  return abi::kRoutineDone;
}

}  // namespace kavolt::core
