// The methods that smooth a layer, replace some of its elements or thin it out.

#include <algorithm>
#include <cmath>

#include "value/element/numeric.h"
#include "value/element/operators.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/filters.h"

namespace kavolt::value::methods {
namespace {

// Which elements Replace picks, and what they get. Comparisons are made in double, so a threshold
// outside the element type's range means what it says, and NaN meets none of them.
struct Replacement {
  static constexpr int kLess = 0x01;
  static constexpr int kEqual = 0x02;
  static constexpr int kGreater = 0x04;
  static constexpr int kByMagnitude = 0x08;
  static constexpr int kKeepSign = 0x10;
  static constexpr int kOthersToo = 0x20;

  bool Has(int flag) const { return (flags & flag) != 0; }

  bool Matches(double element) const {
    const double x = Has(kByMagnitude) ? std::abs(element) : element;
    return (Has(kLess) && x < threshold) || (Has(kEqual) && x == threshold) ||
           (Has(kGreater) && x > threshold);
  }

  double ValueFor(double element) const {
    return Has(kKeepSign) && (element < 0) != (value < 0) ? NegateOrMissing(value) : value;
  }

  double threshold;
  double value;
  int flags;
};

void ReplaceReals(const PlaneView& plane, const Replacement& rule) {
  const double other = plane.type == type::kDouble ? kMissingValue : rule.value;
  const PlaneAs reals(plane, type::kDouble);
  for (double& x : reals.View().Elements<double>()) {
    if (rule.Matches(x)) {
      x = rule.ValueFor(x);
    } else if (rule.Has(Replacement::kOthersToo)) {
      x = other;
    }
  }
  if (plane.type != type::kDouble) ConvertElements(reals.View(), plane, Narrowing::Wrapping);
}

Error ReplaceByThreshold(const Layer& layer, CCallFrame& frame, bool below) {
  const Replacement rule{frame.GetArgDouble(0), frame.GetArgDouble(1),
                         below ? Replacement::kLess : Replacement::kGreater};
  const CLayerViewGuard plane(layer);
  if (plane.type == type::kComplex) {
    const OpCode comparison = below ? OpCode::Less : OpCode::Greater;
    for (Complex& z : plane.Elements<Complex>()) {
      if (CompareElements(z, Complex{rule.threshold}, comparison) == true) z = {rule.value};
    }
  } else {
    ReplaceReals(plane, rule);
  }
  return frame.SetReturnInt(kDone);
}

// `numbers` has `parts` doubles for each element, which are averaged apart.
void AverageBlock(const PlaneView& numbers, int parts, Region block, double* mean) {
  for (int part = 0; part < parts; ++part) {
    long double sum = 0;
    for (int row = 0; row < block.shape.rows; ++row) {
      const auto* next = reinterpret_cast<const double*>(
          numbers.ElementAt({block.first.row + row, block.first.col}));
      for (int col = 0; col < block.shape.cols; ++col) sum += next[col * parts + part];
    }
    mean[part] = static_cast<double>(sum / block.shape.Count());
  }
}

}  // namespace

Error FilterWithKernel(const Layer& layer, CCallFrame& frame) {
  const BorderMode border{frame.GetArgInt(1)};
  const bool normalise = frame.GetArgInt(2) != 0;
  const Layer kernel = Layer::Argument(frame, 0, type::kDouble, Error::MatrixElementType);
  const bool done = KernelFilter(CLayerViewGuard(layer), kernel.View(), border, normalise);
  return frame.SetReturnInt(done ? kDone : kNotDone);
}

Error FilterByWindow(const Layer& layer, CCallFrame& frame) {
  constexpr int kSmallestWindow = 3;
  const int size = frame.GetArgInt(0);
  const BorderMode border{frame.GetArgInt(1)};
  Require(size >= kSmallestWindow, Error::WindowTooSmall);
  return frame.SetReturnInt(MedianFilter(CLayerViewGuard(layer), size, border) ? kDone : kNotDone);
}

Error ReplaceByThreshold1(const Layer& layer, CCallFrame& frame) {
  return ReplaceByThreshold(layer, frame, true);
}

Error ReplaceByThreshold2(const Layer& layer, CCallFrame& frame) {
  return ReplaceByThreshold(layer, frame, false);
}

// No complex element matches.
Error Replace(const Layer& layer, CCallFrame& frame) {
  const PlaneView plane = layer.Data();
  const Replacement rule{frame.GetArgDouble(0), frame.GetArgDouble(1), frame.GetArgInt(2)};
  if (plane.type != type::kComplex) {
    ReplaceReals(plane, rule);
  } else if (rule.Has(Replacement::kOthersToo)) {
    std::ranges::fill(plane.Elements<Complex>(), Complex{rule.value});
  }
  layer.NotifyChanged();
  return frame.SetReturnInt(kDone);
}

// Answers the number of rows removed, or -(r + 1) if r was the first row that is partly missing.
Error RemoveEmptyRows(const Layer& layer, CCallFrame& frame) {
  const bool keepsPartRows = frame.GetArgInt(0) != 0;
  const PlaneView plane = layer.Data();
  const auto [rows, cols] = plane.shape;
  CBuffer2D result(plane.type, plane.shape);
  int kept = 0;
  std::optional<int> firstPartRow;
  for (int row = 0; row < rows; ++row) {
    const auto missing = std::ranges::count(plane.Row<double>(row), kMissingValue);
    const bool isPart = missing > 0 && missing < cols;
    if (isPart && !firstPartRow) firstPartRow = row;
    if (missing == 0 || (isPart && keepsPartRows))
      CopyElements(plane.OneRow(row), result.View().OneRow(kept++));
  }
  result.SetSize({kept, cols});
  layer.StoreOrEmpty(std::move(result));
  return frame.SetReturnInt(firstPartRow ? -(*firstPartRow + 1) : rows - kept);
}

// Each new element is the mean of a block; those at the lower and right edges may be smaller.
Error Reduce(const Layer& layer, CCallFrame& frame) {
  const auto [rows, cols] = layer.Data().shape;
  const int colFactor = frame.GetArgInt(0);
  const int rowFactor = frame.GetArgInt(1);
  if (colFactor < 2 || rowFactor < 2) return frame.SetReturnInt(kNotDone);

  const bool isComplex = layer.Type() == type::kComplex;
  const int parts = isComplex ? 2 : 1;
  const PlaneAs numbers(layer.Data(), isComplex ? type::kComplex : type::kDouble);
  const Shape shape{(rows - 1) / rowFactor + 1, (cols - 1) / colFactor + 1};
  const CBuffer2D means(numbers.View().type, shape);
  double* mean = means.View().Elements<double>().data();
  for (int row = 0; row < shape.rows; ++row) {
    for (int col = 0; col < shape.cols; ++col, mean += parts) {
      const Cell first{row * rowFactor, col * colFactor};
      const Shape size{std::min(rowFactor, rows - first.row),
                       std::min(colFactor, cols - first.col)};
      AverageBlock(numbers.View(), parts, {first, size}, mean);
    }
  }
  layer.Store(Converted(means, layer.Type(), Narrowing::Wrapping));
  return frame.SetReturnInt(kDone);
}

}  // namespace kavolt::value::methods
