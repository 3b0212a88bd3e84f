// Where a graph's layer puts its frame, ticks and points in a picture of a given size: one plan
// for the window that shows it and for the metafile that exports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/project/dataset.h"
#include "core/project/graph.h"
#include "platform/vector_clones.h"

namespace kavolt::core {

// Where the axes run: the layer's own, or else fitted to its points; [0, 1] without any.
struct PlotRange {
  Layer::Axis x{0, 1};
  Layer::Axis y{0, 1};
};
PlotRange RangeOf(const Layer& layer);

// The cells of a dataset's points where every used row of its columns holds a plain double, or
// where its x values are implicit and its y values are such: read straight from memory, by the
// loops that walk many points.
class PlainPoints {
 public:
  // None where a column holds anything else.
  static std::optional<PlainPoints> Of(const Dataset& data) {
    const abi::RowRange rows = data.Rows();
    const Dataset* xs = data.XDataset();
    const std::byte* y = data.PlainDoubles(rows);
    const std::byte* x = xs != nullptr ? xs->PlainDoubles(rows) : nullptr;
    if (y == nullptr || (xs != nullptr && x == nullptr)) return std::nullopt;
    return PlainPoints(rows, x, y, data.GetImplicitX());
  }

  abi::RowRange Rows() const { return rows_; }
  bool HasXColumn() const { return x_ != nullptr; }
  double X(int row) const { return x_ != nullptr ? Cell(x_, row) : ImplicitX(row); }
  double ColumnX(int row) const { return Cell(x_, row); }  // requires HasXColumn()
  double ImplicitX(int row) const { return implicit_.start + row * implicit_.step; }
  double Y(int row) const { return Cell(y_, row); }

  // Those of the rows from `row` to `row` + 3, at once.
  [[gnu::always_inline]] platform::FourDoubles Xs(int row) const {
    if (x_ != nullptr) return Cells(x_, row);
    const platform::FourDoubles rows{double(row), double(row + 1), double(row + 2),
                                     double(row + 3)};
    return implicit_.start + rows * implicit_.step;
  }
  [[gnu::always_inline]] platform::FourDoubles Ys(int row) const { return Cells(y_, row); }

 private:
  PlainPoints(abi::RowRange rows, const std::byte* x, const std::byte* y, abi::ImplicitX implicit)
      : rows_(rows), x_(x), y_(y), implicit_(implicit) {}

  static double Cell(const std::byte* cells, int row) {
    double value;
    std::memcpy(&value, cells + std::size_t(row) * sizeof value, sizeof value);
    return value;
  }

  [[gnu::always_inline]] static platform::FourDoubles Cells(const std::byte* cells, int row) {
    platform::FourDoubles values;
    std::memcpy(&values, cells + std::size_t(row) * sizeof(double), sizeof values);
    return values;
  }

  abi::RowRange rows_;
  const std::byte* x_;
  const std::byte* y_;
  abi::ImplicitX implicit_;
};

// Calls `visit(x, y)` for each used row of `data` in order; either is the missing value where the
// row has none. As `Dataset::X` and `Dataset::Number` a row, with the x column found once and,
// where both columns hold plain doubles, read straight from their cells.
template <class Visit>
void ForEachPoint(const Dataset& data, Visit&& visit) {
  const abi::RowRange rows = data.Rows();
  if (const auto plain = PlainPoints::Of(data)) {
    if (plain->HasXColumn()) {
      for (int row = rows.first; row < rows.end; ++row) visit(plain->ColumnX(row), plain->Y(row));
    } else {
      for (int row = rows.first; row < rows.end; ++row) visit(plain->ImplicitX(row), plain->Y(row));
    }
    return;
  }
  const Dataset* xs = data.XDataset();
  const abi::ImplicitX implicit = data.GetImplicitX();
  for (int row = rows.first; row < rows.end; ++row) {
    visit(xs != nullptr ? xs->Number(row) : implicit.start + row * implicit.step, data.Number(row));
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

  PlotPoint At(double x, double y) const { return {AcrossAt(x), DownAt(y)}; }

  // Where x or y goes, for a number or for several at once.
  template <class Numbers>
  [[gnu::always_inline]] Numbers AcrossAt(Numbers x) const {
    const Numbers fx = (x - range_.x.from) / (range_.x.to - range_.x.from);
    return double(area_.left) + fx * double(area_.Width());
  }
  template <class Numbers>
  [[gnu::always_inline]] Numbers DownAt(Numbers y) const {
    const Numbers fy = (y - range_.y.from) / (range_.y.to - range_.y.from);
    return double(area_.bottom) - fy * double(area_.Height());
  }

 private:
  PlotRange range_;
  PlotBox area_;
};

}  // namespace kavolt::core
