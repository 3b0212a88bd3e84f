// A graph's one layer, drawn plainly: a frame with ticked axes, data as points, fitted and
// computed curves as lines.
#pragma once

#include <QWidget>
#include <vector>

#include "core/project/graph.h"

namespace kavolt::core::ui {

class GraphView : public QWidget {
 public:
  GraphView(Graph& graph, const DatasetTable& datasets, QWidget* parent = nullptr);

  Graph& GetGraph() const { return graph_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Graph& graph_;
  const DatasetTable& datasets_;
};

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

}  // namespace kavolt::core::ui
