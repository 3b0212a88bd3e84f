// Where a graph's layer puts its frame, ticks and points in a picture of a given size: one plan
// for the window that shows it and for the metafile that exports it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/project/graph.h"

namespace kavolt::core {

// Where the axes run: the layer's own, or else fitted to its points; [0, 1] without any.
struct PlotRange {
  Layer::Axis x{0, 1};
  Layer::Axis y{0, 1};
};
PlotRange RangeOf(const Layer& layer);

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

  PlotPoint At(double x, double y) const;

 private:
  PlotRange range_;
  PlotBox area_;
};

}  // namespace kavolt::core
