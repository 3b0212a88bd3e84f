#include "core/ui/graph_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "core/project/dataset.h"
#include "core/project/dataset_table.h"
#include "core/project/graph.h"

namespace kavolt::core::ui {
namespace {

// A noisy peak of enough points that the graph keeps their picture, and the curve through it.
class GraphLayers : public testing::Test {
 protected:
  static constexpr int kRows = 20'000;

  GraphLayers() {
    std::vector<double> xs(kRows), ys(kRows), curve(kRows);
    unsigned seed = 12345;
    for (int i = 0; i < kRows; ++i) {
      seed = seed * 1103515245u + 12345u;
      xs[i] = -5 + 10.0 * i / kRows;
      curve[i] = 1 + 3 * std::exp(-xs[i] * xs[i]);
      ys[i] = curve[i] + 0.3 * (double((seed >> 8) & 0xffff) / 0xffff - 0.5);
    }
    ys[kRows / 2] = kMissingValue;
    x->SetNumbers(0, xs);
    data->SetNumbers(0, ys);
    fit->SetNumbers(0, curve);
    data->SetXDataset(x);
    fit->SetXDataset(x);
  }

  // The picture that a new window draws of the graph as it is now.
  QImage Fresh() {
    GraphView view(graph, table);
    view.resize(kSize);
    return view.grab().toImage();
  }

  static constexpr QSize kSize{420, 300};
  DatasetTable table;
  Dataset* x = table.Create("X");
  Dataset* data = table.Create("Y");
  Dataset* fit = table.Create("F");
  Graph graph{"Graph1", table};
};

// A window that draws on the layers it kept shows what a new window would draw, byte for byte,
// whichever plot was added, removed or changed since.
TEST_F(GraphLayers, AKeptWindowDrawsWhatANewOneDraws) {
  graph.layer.AddPlot(*data, abi::PlotKind::Data);
  GraphView view(graph, table);
  view.resize(kSize);
  const QImage dataOnly = view.grab().toImage();
  EXPECT_EQ(dataOnly, Fresh());

  graph.layer.AddPlot(*fit, abi::PlotKind::Fit);
  const QImage withCurve = view.grab().toImage();
  EXPECT_NE(withCurve, dataOnly);
  EXPECT_EQ(withCurve, Fresh());

  graph.layer.RemovePlot(*fit);
  EXPECT_EQ(view.grab().toImage(), dataOnly);

  graph.layer.AddPlot(*fit, abi::PlotKind::Fit);
  data->SetNumber(100, 4);  // under a kept curve, the data changed
  EXPECT_EQ(view.grab().toImage(), Fresh());
  EXPECT_NE(view.grab().toImage(), withCurve);

  view.resize(kSize / 2);
  graph.layer.y = Layer::Axis{0, 2};
  const QImage smaller = view.grab().toImage();
  GraphView other(graph, table);
  other.resize(kSize / 2);
  EXPECT_EQ(smaller, other.grab().toImage());
}

}  // namespace
}  // namespace kavolt::core::ui
