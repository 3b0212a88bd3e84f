// Where a graph's layer puts its frame, ticks and points in a picture of a given size: one plan
// for the window that shows it and for the metafile that exports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/project/dataset.h"
#include "core/project/graph.h"

namespace kavolt::core {

// Where the axes run: the layer's own, or else fitted to its points; [0, 1] without any.
struct PlotRange {
  Layer::Axis x{0, 1};
  Layer::Axis y{0, 1};
};
PlotRange RangeOf(const Layer& layer);

// Calls `visit(x, y)` for each used row of `data` in order; either is the missing value where the
// row has none. As `Dataset::X` and `Dataset::Number` a row, with the x column found once and,
// where both columns hold plain doubles, read straight from their cells.
template <class Visit>
void ForEachPoint(const Dataset& data, Visit&& visit) {
  const abi::RowRange rows = data.Rows();
  const Dataset* xs = data.XDataset();
  const abi::ImplicitX implicit = data.GetImplicitX();
  const auto xAt = [&](int row) {
    return xs != nullptr ? xs->Number(row) : implicit.start + row * implicit.step;
  };
  const std::byte* plainY = data.PlainDoubles(rows);
  const std::byte* plainX = xs != nullptr ? xs->PlainDoubles(rows) : nullptr;
  const auto plainAt = [](const std::byte* cells, int row) {
    double value;
    std::memcpy(&value, cells + std::size_t(row) * sizeof value, sizeof value);
    return value;
  };
  if (plainY == nullptr || (xs != nullptr && plainX == nullptr)) {
    for (int row = rows.first; row < rows.end; ++row) visit(xAt(row), data.Number(row));
  } else if (plainX != nullptr) {
    for (int row = rows.first; row < rows.end; ++row) {
      visit(plainAt(plainX, row), plainAt(plainY, row));
    }
  } else {
    for (int row = rows.first; row < rows.end; ++row) visit(xAt(row), plainAt(plainY, row));
  }
}

// About five round steps between `from` and `to`: 1, 2 or 5 times a power of ten.
double TickStep(double from, double to);

// The values that an axis from `from` to `to` is ticked and labelled at: the multiples of its
// step, its ends included.
std::vector<double> TickValues(double from, double to);

inline constexpr int kTickLength = 5;
inline constexpr int kPointSize = 5;

// The colour of the plot at `position` in its layer, as 0xRRGGBB.
std::uint32_t PlotColour(std::size_t position);

struct PlotPoint {
  double x;
  double y;
};

// A rectangle of whole pixels; right and bottom are its last row and column, as on the screen.
struct PlotBox {
  int left;
  int top;
  int right;
  int bottom;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The frame of the axes in a picture of that size; empty (right < left) when it has no room.
PlotBox FrameIn(int width, int height);

// From data to the picture: points at the ends of the axes stay inside the frame.
class PlotMapping {
 public:
  PlotMapping(const PlotRange& range, const PlotBox& frame);

  PlotPoint At(double x, double y) const {
    const double fx = (x - range_.x.from) / (range_.x.to - range_.x.from);
    const double fy = (y - range_.y.from) / (range_.y.to - range_.y.from);
    return {area_.left + fx * area_.Width(), area_.bottom - fy * area_.Height()};
  }

 private:
  PlotRange range_;
  PlotBox area_;
};

}  // namespace kavolt::core
