// Summarising, ordering and searching the elements. The missing value is a number like any other
// here, except in the sum of a column, and a complex number counts by its real part first.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "value/element/numeric.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/arithmetic.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/filters.h"
#include "value/matrix/vector_argument.h"

namespace kavolt::value::methods {
namespace {

bool IsNan(double x) { return std::isnan(x); }
bool IsNan(Complex z) { return IsNan(z.re) || IsNan(z.im); }

bool Precedes(double a, double b) { return a < b; }
bool Precedes(Complex a, Complex b) { return a.re < b.re || (a.re == b.re && a.im < b.im); }

// NaN comes last in either direction.
template <class T>
void SortElements(std::span<T> elements, bool ascending) {
  const auto end = std::partition(elements.begin(), elements.end(), [](T x) { return !IsNan(x); });
  std::sort(elements.begin(), end, [](T a, T b) { return Precedes(a, b); });
  if (!ascending) std::reverse(elements.begin(), end);
}

// NaN is passed over, unless there is nothing else.
template <class Order>
Error ReturnExtreme(const Layer& layer, CCallFrame& frame, Order isBetter) {
  const PlaneAs reals(layer.Data(), type::kDouble);
  double best = std::numeric_limits<double>::quiet_NaN();
  for (const double x : reals.View().Elements<double>()) {
    if (isBetter(x, best) || IsNan(best)) best = x;
  }
  return frame.SetReturnDouble(best);
}

ElementType WideType(ElementType type) { return type == type::kComplex ? type : type::kDouble; }

// An element whose size equals the tolerance passes AllNonZero but not AnyNonZero.
Error TestLines(const Layer& layer, CCallFrame& frame, bool all) {
  const std::optional<Dimension> dimension = DimensionArgument(frame, 1);
  if (!dimension) return frame.SetReturnInt(kBadArgument);
  const VectorArgument vector = VectorArgument::Get(frame, 0);
  const double given = frame.GetArgDouble(2);
  constexpr double kBetweenZeroAndOne = 0.5;
  const double tolerance = IsIntegerTypeCode(layer.Type()) ? kBetweenZeroAndOne : given;

  const PlaneAs wide(layer.View(), WideType(layer.Type()));
  const auto [rows, cols] = wide.View().shape;
  const int parts = layer.Type() == type::kComplex ? 2 : 1;
  const auto passes = [&](double x) {
    return all ? std::abs(x) >= tolerance : std::abs(x) > tolerance;
  };
  std::vector<std::int32_t> flags(dimension == Dimension::Down ? cols : rows, all);
  const double* next = wide.View().Elements<double>().data();
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col, next += parts) {
      if (std::any_of(next, next + parts, passes) != all)
        flags[dimension == Dimension::Down ? col : row] = !all;
    }
  }
  vector.Assign(RowView(std::span(flags)));
  return frame.SetReturnInt(kOk);
}

}  // namespace

Error Sort(const Layer& layer, CCallFrame& frame) {
  const PlaneView plane = layer.Data();
  const bool ascending = frame.GetArgInt(0) != 0;
  if (plane.type == type::kComplex) {
    SortElements(plane.Elements<Complex>(), ascending);
  } else {
    // A double holds every real element exactly.
    const PlaneAs reals(plane, type::kDouble);
    SortElements(reals.View().Elements<double>(), ascending);
    if (plane.type != type::kDouble) ConvertElements(reals.View(), plane, Narrowing::Wrapping);
  }
  layer.NotifyChanged();
  return Error::None;
}

Error GetMax(const Layer& layer, CCallFrame& frame) {
  return ReturnExtreme(layer, frame, std::greater());
}

Error GetMin(const Layer& layer, CCallFrame& frame) {
  return ReturnExtreme(layer, frame, std::less());
}

Error GetMedian(const Layer& layer, CCallFrame& frame) {
  const CBuffer2D reals = Converted(layer.Data(), type::kDouble);
  return frame.SetReturnDouble(Median(reals.View().Elements<double>()));
}

Error GetMean(const Layer& layer, CCallFrame& frame) {
  const PlaneAs reals(layer.Data(), type::kDouble);
  const std::span<const double> values = reals.View().Elements<double>();
  const long double sum = std::accumulate(values.begin(), values.end(), 0.0L);
  return frame.SetReturnDouble(static_cast<double>(sum / values.size()));
}

// The sums are taken in double, and wrap only if the vector's type cannot hold them.
Error SumColumns(const Layer& layer, CCallFrame& frame) {
  const VectorArgument vector = VectorArgument::Get(frame, 0);
  Require(vector.Type() >= layer.Type(), Error::ElementType);
  const PlaneAs wide(layer.View(), WideType(layer.Type()));
  const PlaneView plane = wide.View();
  CBuffer2D sums(plane.type, {1, plane.shape.cols});
  for (int row = 0; row < plane.shape.rows; ++row) Combine(sums, plane.OneRow(row), OpCode::Add);
  if (IsIntegerTypeCode(vector.Type())) sums = Converted(sums, vector.Type(), Narrowing::Wrapping);
  vector.Assign(sums);
  return frame.SetReturnInt(kOk);
}

Error AllNonZero(const Layer& layer, CCallFrame& frame) { return TestLines(layer, frame, true); }

Error AnyNonZero(const Layer& layer, CCallFrame& frame) { return TestLines(layer, frame, false); }

// With a missing upper end, finds what equals the lower one to the given number of decimals.
Error FindInRange(const Layer& layer, CCallFrame& frame) {
  const PlaneView plane = layer.Data();
  const std::optional<VectorArgument> rowVector = VectorArgument::Find(frame, 0);
  const std::optional<VectorArgument> colVector = VectorArgument::Find(frame, 1);
  for (const auto& vector : {rowVector, colVector}) {
    if (!vector || vector->Type() != type::kUInt) return frame.SetReturnInt(kBadArgument);
  }
  const double low = frame.GetArgDouble(2);
  const double high = frame.GetArgDouble(3);
  const int decimals = frame.GetArgInt(4);
  const std::optional<Region> region =
      Region::Within(plane.shape, {frame.GetArgInt(5), frame.GetArgInt(6)},
                     {frame.GetArgInt(7), frame.GetArgInt(8)});
  if (decimals < 1 || !region) return frame.SetReturnInt(kBadArgument);

  const double tolerance = std::pow(10.0, -decimals);
  std::vector<std::uint32_t> rows;
  std::vector<std::uint32_t> cols;
  for (int row = region->first.row; row < region->first.row + region->shape.rows; ++row) {
    const PlaneAs reals(plane.OneRow(row), type::kDouble);
    const std::span<const double> values = reals.View().Elements<double>();
    for (int col = region->first.col; col < region->first.col + region->shape.cols; ++col) {
      const double x = values[col];
      if (IsMissing(high) ? EqualWithin(x, low, tolerance) : x >= low && x <= high) {
        rows.push_back(row);
        cols.push_back(col);
      }
    }
  }
  rowVector->Assign(RowView(std::span(rows)));
  colVector->Assign(RowView(std::span(cols)));
  return frame.SetReturnInt(kOk);
}

}  // namespace kavolt::value::methods
