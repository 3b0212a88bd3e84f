// A graph's one layer, drawn plainly: a frame with ticked axes, data as points, fitted and
// computed curves as lines.
#pragma once

#include <QWidget>
#include <vector>

#include "core/project/graph.h"
#include "core/project/graph_layout.h"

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

}  // namespace kavolt::core::ui
