// A graph's one layer, drawn plainly: a frame with ticked axes, data as points, fitted and
// computed curves as lines.
#pragma once

#include <QPointF>
#include <QSize>
#include <QWidget>
#include <vector>

#include "core/project/graph.h"
#include "core/project/graph_layout.h"

namespace kavolt::core::ui {

// What one paint of a graph draws, in the picture's own pixels. Equal scenes make the same
// picture, so a statement that leaves the scene as it was needs no new paint.
struct GraphScene {
  struct Plot {
    abi::PlotKind kind;
    std::vector<QPointF> points;
    std::vector<std::size_t> breaks;  // where a line starts again after a missing value
  };

  QSize size;
  PlotRange range;
  std::vector<Plot> plots;  // in the layer's order, which gives their colours
};

GraphScene SceneOf(const Graph& graph, const DatasetTable& datasets, QSize size);
bool operator==(const GraphScene& a, const GraphScene& b);

class GraphView : public QWidget {
 public:
  GraphView(Graph& graph, const DatasetTable& datasets, QWidget* parent = nullptr);

  Graph& GetGraph() const { return graph_; }

  // Paints again if the graph or its data no longer look as they were last drawn.
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Graph& graph_;
  const DatasetTable& datasets_;
  GraphScene shown_;
};

}  // namespace kavolt::core::ui
