#include "core/ui/graph_view.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/project/dataset.h"
#include "core/project/dataset_table.h"
#include "core/project/graph.h"
#include "core/project/graph_layout.h"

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

  // A text typed into an x cell: the points are walked one by one, in place of those of the plain
  // cells that the window drew before, on this paint and on the next.
  x->SetText(kRows / 4, "text");
  EXPECT_EQ(view.grab().toImage(), Fresh());
  EXPECT_EQ(view.grab().toImage(), Fresh());

  view.resize(kSize / 2);
  graph.layer.y = Layer::Axis{0, 2};
  const QImage smaller = view.grab().toImage();
  GraphView other(graph, table);
  other.resize(kSize / 2);
  EXPECT_EQ(smaller, other.grab().toImage());
}

// The range and the points as a walk over the rows in order finds them, one point at a time.
PlotRange RangeInOrder(const Layer& layer) {
  PlotRange range;
  bool any = false;
  for (const Dataset* data : layer.Datasets()) {
    for (int row = data->Rows().first; row < data->Rows().end; ++row) {
      const double x = data->X(row), y = data->Number(row);
      if (IsMissing(x) || IsMissing(y)) continue;
      range.x =
          any ? Layer::Axis{std::min(range.x.from, x), std::max(range.x.to, x)} : Layer::Axis{x, x};
      range.y =
          any ? Layer::Axis{std::min(range.y.from, y), std::max(range.y.to, y)} : Layer::Axis{y, y};
      any = true;
    }
  }
  return range;
}

std::vector<QPointF> PointsInOrder(const PlotMapping& map, const Dataset& data) {
  std::vector<QPointF> points;
  for (int row = data.Rows().first; row < data.Rows().end; ++row) {
    const PlotPoint at = map.At(data.X(row), data.Number(row));
    points.emplace_back(at.x, at.y);
  }
  return points;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameBytes(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

// Notes each paint of the widgets that it watches, by their names.
class PaintLog : public QObject {
 public:
  std::string order;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) order += watched->objectName().toStdString();
    return false;
  }
};

// A window that the person has just opened draws before a graph of many points catches up with
// its data, and the graph follows within moments.
TEST_F(GraphLayers, AWindowBeingOpenedDrawsBeforeTheGraph) {
  graph.layer.AddPlot(*data, abi::PlotKind::Data);
  GraphView view(graph, table);
  view.setObjectName("graph ");
  view.resize(kSize);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  PaintLog log;
  view.installEventFilter(&log);
  QWidget opened;
  opened.setObjectName("opened ");
  opened.installEventFilter(&log);
  opened.show();
  graph.layer.AddPlot(*fit, abi::PlotKind::Fit);
  view.Refresh();
  EXPECT_TRUE(QTest::qWaitFor([&] { return log.order.find("graph") != std::string::npos; }));
  EXPECT_EQ(log.order.substr(0, 7), "opened ") << log.order;
}

// The ends and the points, found four rows at a time, are those of the walk in order to the last
// bit: with a last block of fewer rows, implicit x values, zeros of both signs at the ends, where
// the first zero is kept, and two datasets.
TEST(GraphScenes, TheEndsAndPointsAreThoseOfTheRowsInOrder) {
  struct Case {
    const char* name;
    std::vector<double> y;
    bool implicitX;
  };
  const std::vector<Case> cases{
      {"values", {3.5, -1.25, 7, 2, 9.5, -4, 1, 8, 0.5}, false},
      {"implicit x", {3.5, -1.25, 7, 2, 9.5, -4, 1}, true},
      // Four at a time, the first lane's zero is the later one.
      {"a least zero", {5, 0.0, 3, 4, -0.0, 2, 7, 1, 6}, false},
      {"a greatest zero", {-5, -0.0, -3, -4, 0.0, -2, -7, -1}, true},
      {"not a number", {2, 6, 1, 4, NAN, 3, 8, 5}, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    DatasetTable table;
    Dataset* x = table.Create("X");
    Dataset* y = table.Create("Y");
    Dataset* other = table.Create("Z");
    std::vector<double> xs(each.y.size());
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = each.y[(i * 5) % xs.size()] * -0.5;
    x->SetNumbers(0, xs);
    y->SetNumbers(0, each.y);
    other->SetNumbers(0, std::vector<double>(each.y.rbegin(), each.y.rend()));
    if (!each.implicitX) {
      y->SetXDataset(x);
      other->SetXDataset(x);
    }
    Graph graph{"Graph1", table};
    graph.layer.AddPlot(*y, abi::PlotKind::Data);
    graph.layer.AddPlot(*other, abi::PlotKind::Fit);

    const PlotRange expected = RangeInOrder(graph.layer), range = RangeOf(graph.layer);
    EXPECT_TRUE(SameBits(range.x.from, expected.x.from) && SameBits(range.x.to, expected.x.to));
    EXPECT_TRUE(SameBits(range.y.from, expected.y.from) && SameBits(range.y.to, expected.y.to));

    std::vector<GraphScene::Plot> room;
    const GraphScene scene = SceneOf(graph, table, {300, 200}, room);
    const PlotMapping map(scene.range, FrameIn(300, 200));
    ASSERT_EQ(scene.plots.size(), 2u);
    EXPECT_TRUE(SameBytes(scene.plots[0].points, PointsInOrder(map, *y)));
    EXPECT_TRUE(SameBytes(scene.plots[1].points, PointsInOrder(map, *other)));
    EXPECT_TRUE(scene.plots[0].breaks.empty());
  }
}

}  // namespace
}  // namespace kavolt::core::ui
