// A graph's one layer, drawn plainly: a frame with ticked axes, data as points, fitted and
// computed curves as lines.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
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

// The plots as last drawn, kept in layers: a plot added or changed after large ones draws only
// itself and those after it, on the picture of the plots before it.
class PlotLayers {
 public:
  // The plots of `scene`, drawn on `ground` and cut at `area`, in a picture of the scene's size at
  // the pixel ratio `ratio`.
  const QImage& Draw(const GraphScene& scene, QRect area, QColor ground, qreal ratio);

 private:
  std::size_t KeptPlots(const GraphScene& scene, QRect area, QColor ground, qreal ratio) const;

  GraphScene drawn_;
  QRect area_;
  QColor ground_;
  qreal ratio_ = 0;
  std::vector<QImage> after_;  // the picture after each drawn plot; null where it is cheap
  QImage picture_;
};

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
  PlotLayers layers_;
};

}  // namespace kavolt::core::ui
