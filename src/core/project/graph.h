// A graph window as a plain model: its layers, their plots and texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "abi/fit_records.h"
#include "core/project/dataset_table.h"
#include "core/project/window.h"
#include "platform/text.h"

namespace kavolt::core {

// A pair of axes with the datasets and the texts that are shown on them.
class Layer {
 public:
  struct Plot {
    abi::DatasetHandle dataset;
    abi::PlotKind kind;
  };

  struct Axis {
    double from;
    double to;
  };

  explicit Layer(const DatasetTable& datasets) : datasets_(datasets) {}

  // A dataset is plotted once; adding it again only changes the kind.
  void AddPlot(const Dataset& dataset, abi::PlotKind kind);
  void RemovePlot(const Dataset& dataset);
  const std::vector<Plot>& Plots() const { return plots_; }

  // Those of the plots, as far as they still exist.
  std::vector<Dataset*> Datasets() const;

  // Fits the axes to all the points. With `firstNew` above 0 they only widen, for the datasets from
  // that position on.
  void Rescale(std::size_t firstNew = 0);

  std::optional<Axis> x;  // none until there has been a point to fit it to
  std::optional<Axis> y;
  platform::NameMap<std::string> labels;

 private:
  const DatasetTable& datasets_;
  std::vector<Plot> plots_;
};

// Nothing that the components send makes a second layer.
class Graph : public Window {
 public:
  static constexpr int kLayerNumber = 1;

  Graph(std::string name, const DatasetTable& datasets)
      : Window(std::move(name), WindowKind::Graph), layer(datasets) {}

  Layer layer;
};

}  // namespace kavolt::core
