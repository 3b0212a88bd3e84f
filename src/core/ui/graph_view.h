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
#include "core/ui/point_marks.h"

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

// The scene of `graph` at `size`; its plots take the room for points of those of `room`, from the
// back, which a paint keeps from scenes it drew before: fresh memory costs more than the points.
GraphScene SceneOf(const Graph& graph, const DatasetTable& datasets, QSize size,
                   std::vector<GraphScene::Plot>& room);
// Whether the graph still makes `scene` at its size, found without a copy of its points.
bool StillShows(const GraphScene& scene, const Graph& graph, const DatasetTable& datasets);

// The plots as last drawn, kept in layers: a plot added or changed after large ones draws only
// itself and those after it, on the picture of the plots before it.
class PlotLayers {
 public:
  // The plots of `scene`, drawn on `ground` and cut at `area`, in a picture of the scene's size at
  // the pixel ratio `ratio`.
  const QImage& Draw(GraphScene scene, QRect area, QColor ground, qreal ratio);
  const GraphScene& Drawn() const { return drawn_; }
  // Plots of scenes drawn before, whose room for points the next scene can take.
  std::vector<GraphScene::Plot>& Room() { return room_; }

 private:
  std::size_t KeptPlots(const GraphScene& scene, QRect area, QColor ground, qreal ratio) const;
  void DrawPlot(const GraphScene::Plot& plot, QRect area, QColor colour);

  GraphScene drawn_;
  std::vector<GraphScene::Plot> room_;
  QRect area_;
  QColor ground_;
  qreal ratio_ = 0;
  // The picture after each of the first `layers_` plots, null where it is cheap to draw again;
  // those after them are room for the next.
  std::vector<QImage> after_;
  std::size_t layers_ = 0;
  QImage picture_;
  PointMarks marks_;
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
  void PaintAfterWindowsBeingOpened();

  Graph& graph_;
  const DatasetTable& datasets_;
  PlotLayers layers_;  // and the scene they show
  bool paintDue_ = false;
};

}  // namespace kavolt::core::ui
