#include "value/matrix/plane/filters.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "value/matrix/plane/conversion.h"

namespace kavolt::value {
namespace {

// Fills `results` for one row, given the padded plane and the first row of their windows.
template <class RowFilter>
bool FilterPlane(const PlaneView& plane, int windowSize, BorderMode border, RowFilter filterRow) {
  const std::optional<CBuffer2D> padded =
      MakePaddedCopy(PlaneAs(plane, type::kDouble).View(), windowSize / 2, border);
  if (!padded) return false;
  std::vector<double> results(plane.shape.cols);
  for (int row = 0; row < plane.shape.rows; ++row) {
    filterRow(padded->View(), row, std::span(results));
    ConvertElements(RowView(std::span(results)), plane.OneRow(row), Narrowing::Wrapping);
  }
  return true;
}

}  // namespace

bool KernelFilter(const PlaneView& plane, const PlaneView& kernel, BorderMode border,
                  bool normalise) {
  const int size = kernel.shape.rows;
  if (kernel.IsEmpty() || kernel.shape.cols != size) return false;
  const CBuffer2D copy(kernel);  // The kernel may be the plane itself.
  const std::span<const double> weights = copy.View().Elements<double>();
  const double weightSum = std::accumulate(weights.begin(), weights.end(), 0.0);
  const double divisor = normalise && weightSum != 0 ? weightSum : 1;
  const RealLimits limits = LimitsOf(plane.type);

  return FilterPlane(plane, size, border, [&](PlaneView padded, int top, std::span<double> sums) {
    std::ranges::fill(sums, 0.0);
    for (int i = 0; i < size; ++i) {
      const double* neighbours = padded.Row<double>(top + i).data();
      for (int j = 0; j < size; ++j) {
        const double weight = weights[i * size + j];
        for (std::size_t col = 0; col < sums.size(); ++col)
          sums[col] += neighbours[col + j] * weight;
      }
    }
    for (double& sum : sums) sum = limits.Clamp(sum / divisor);
  });
}

bool MedianFilter(const PlaneView& plane, int windowSize, BorderMode border) {
  std::vector<double> window;
  return FilterPlane(plane, windowSize, border,
                     [&](PlaneView padded, int top, std::span<double> medians) {
                       window.resize(Shape{windowSize, windowSize}.Count());
                       for (std::size_t col = 0; col < medians.size(); ++col) {
                         double* next = window.data();
                         for (int i = 0; i < windowSize; ++i)
                           next = std::copy_n(&padded.Row<double>(top + i)[col], windowSize, next);
                         medians[col] = Median(window);
                       }
                     });
}

double Median(std::span<double> values) {
  const auto numbersEnd =
      std::partition(values.begin(), values.end(), [](double x) { return !std::isnan(x); });
  const auto middle = values.begin() + values.size() / 2;
  if (middle >= numbersEnd) return *middle;
  std::nth_element(values.begin(), middle, numbersEnd);
  if (values.size() % 2 != 0) return *middle;
  return std::midpoint(*std::max_element(values.begin(), middle), *middle);
}

}  // namespace kavolt::value
