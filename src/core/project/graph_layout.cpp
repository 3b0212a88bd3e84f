#include "core/project/graph_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "abi/missing.h"
#include "core/project/dataset.h"

namespace kavolt::core {
namespace {

constexpr int kMargin = 48;
constexpr int kLabelRoom = 16;  // beside the margin, for the value labels of the Y axis
constexpr int kTicksWanted = 5;
constexpr int kInset = 6;

constexpr std::uint32_t kPlotColours[] = {0x000000, 0xd00000, 0x0000d0,
                                          0x008000, 0xa000a0, 0x808000};

// An axis of no length gets one, so that its points can be placed.
Layer::Axis Widened(Layer::Axis axis) {
  if (axis.to != axis.from) return axis;
  const double half = axis.from == 0 ? 1 : std::abs(axis.from) / 2;
  return {axis.from - half, axis.to + half};
}

}  // namespace

double TickStep(double from, double to) {
  const double span = std::abs(to - from);
  if (!(span > 0) || !std::isfinite(span)) return 1;
  const double rough = span / kTicksWanted;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}

// An axis whose ends were computed, such as a fitted curve's 0 to 100, may miss a round end by a
// rounding error; the end is labelled all the same.
std::vector<double> TickValues(double from, double to) {
  constexpr double kSlack = 1e-6;  // of a step
  const double step = TickStep(from, to);
  std::vector<double> ticks;
  if (!std::isfinite(from) || !std::isfinite(to) || !(to > from)) return ticks;
  for (double n = std::ceil(from / step - kSlack); n * step <= to + step * kSlack; n += 1) {
    ticks.push_back(std::abs(n) < kSlack ? 0 : n * step);
  }
  return ticks;
}

PlotRange RangeOf(const Layer& layer) {
  PlotRange range;
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const Dataset* data : layer.Datasets()) {
    ForEachPoint(*data, [&](double x, double y) {
      if (IsMissing(x) || IsMissing(y)) return;
      minX = any ? std::min(minX, x) : x;
      maxX = any ? std::max(maxX, x) : x;
      minY = any ? std::min(minY, y) : y;
      maxY = any ? std::max(maxY, y) : y;
      any = true;
    });
  }
  if (any) range = {{minX, maxX}, {minY, maxY}};
  if (layer.x) range.x = *layer.x;
  if (layer.y) range.y = *layer.y;
  return {Widened(range.x), Widened(range.y)};
}

std::uint32_t PlotColour(std::size_t position) {
  return kPlotColours[position % std::size(kPlotColours)];
}

PlotBox FrameIn(int width, int height) {
  return {kMargin + kLabelRoom, kMargin / 2, width - 1 - kMargin / 2, height - 1 - kMargin};
}

PlotMapping::PlotMapping(const PlotRange& range, const PlotBox& frame)
    : range_(range),
      area_{frame.left + kInset, frame.top + kInset, frame.right - kInset, frame.bottom - kInset} {}

}  // namespace kavolt::core
