#include "core/project/graph.h"

#include <algorithm>

#include "core/project/project.h"

namespace kavolt::core {
namespace {

void Include(std::optional<Layer::Axis>& axis, double value) {
  if (!axis) axis = {value, value};
  axis = {std::min(axis->from, value), std::max(axis->to, value)};
}

}  // namespace

void Layer::AddPlot(const Dataset& dataset, abi::PlotKind kind) {
  const auto present = std::ranges::find(plots_, dataset.Handle(), &Plot::dataset);
  if (present == plots_.end()) {
    plots_.push_back({dataset.Handle(), kind});
  } else {
    present->kind = kind;
  }
}

void Layer::RemovePlot(const Dataset& dataset) {
  std::erase_if(plots_, [&](const Plot& plot) { return plot.dataset == dataset.Handle(); });
}

std::vector<Dataset*> Layer::Datasets() const {
  std::vector<Dataset*> plotted;
  for (const Plot& plot : plots_) {
    if (Dataset* dataset = datasets_.FromHandle(plot.dataset)) plotted.push_back(dataset);
  }
  return plotted;
}

void Layer::Rescale(std::size_t firstNew) {
  if (firstNew == 0) x = y = std::nullopt;
  const std::vector<Dataset*> plotted = Datasets();
  for (std::size_t i = firstNew; i < plotted.size(); ++i) {
    const Dataset& dataset = *plotted[i];
    for (int row = dataset.Rows().first; row < dataset.Rows().end; ++row) {
      if (IsMissing(dataset.X(row)) || IsMissing(dataset.Number(row))) continue;
      Include(x, dataset.X(row));
      Include(y, dataset.Number(row));
    }
  }
}

}  // namespace kavolt::core
