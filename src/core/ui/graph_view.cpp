#include "core/ui/graph_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstring>

#include "abi/missing.h"
#include "core/project/dataset.h"
#include "core/project/project.h"
#include "coreutil/number_text.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {
namespace {

bool IsLine(abi::PlotKind kind) { return kind != abi::PlotKind::Data; }

QPointF At(const PlotMapping& map, double x, double y) {
  const PlotPoint at = map.At(x, y);
  return {at.x, at.y};
}

QString TickLabel(double value) {
  return platform::ui::ToQString(coreutil::FormatNumber(value, "*6"));
}

void DrawTicks(QPainter& painter, const PlotMapping& map, const PlotRange& range, QRect area) {
  const QFontMetrics metrics(painter.font());
  for (double x : TickValues(range.x.from, range.x.to)) {
    const QPointF at = At(map, x, range.y.from);
    painter.drawLine(at, at + QPointF(0, kTickLength));
    const QString label = TickLabel(x);
    painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(label) / 2.0,
                             area.bottom() + kTickLength + metrics.ascent() + 2),
                     label);
  }
  for (double y : TickValues(range.y.from, range.y.to)) {
    const QPointF at = At(map, range.x.from, y);
    painter.drawLine(at, at - QPointF(kTickLength, 0));
    const QString label = TickLabel(y);
    painter.drawText(QPointF(area.left() - kTickLength - 3 - metrics.horizontalAdvance(label),
                             at.y() + metrics.ascent() / 2.0),
                     label);
  }
}

// The points of one plot where the picture shows them; a missing value leaves a gap.
GraphScene::Plot PlotOf(const PlotMapping& map, const Dataset* data, abi::PlotKind kind) {
  GraphScene::Plot plot{.kind = kind, .points = {}, .breaks = {}};
  if (data == nullptr) return plot;
  const abi::RowRange rows = data->Rows();
  plot.points.reserve(std::max(rows.end - rows.first, 0));
  bool gap = true;
  for (int row = rows.first; row < rows.end; ++row) {
    const double x = data->X(row);
    const double y = data->Number(row);
    if (IsMissing(x) || IsMissing(y)) {
      gap = true;
      continue;
    }
    if (gap && !plot.points.empty()) plot.breaks.push_back(plot.points.size());
    gap = false;
    plot.points.push_back(At(map, x, y));
  }
  return plot;
}

// One call a square: a single call for all of them blends the antialiased edges differently.
void DrawPoints(QPainter& painter, const std::vector<QPointF>& points) {
  for (const QPointF& at : points) {
    painter.drawRect(
        QRectF(at.x() - kPointSize / 2.0, at.y() - kPointSize / 2.0, kPointSize, kPointSize));
  }
}

void DrawLine(QPainter& painter, const GraphScene::Plot& plot) {
  QPainterPath path;
  path.reserve(int(plot.points.size()));
  auto next = plot.breaks.begin();
  for (std::size_t i = 0; i < plot.points.size(); ++i) {
    if (i == 0 || (next != plot.breaks.end() && *next == i)) {
      if (i != 0) ++next;
      path.moveTo(plot.points[i]);
    } else {
      path.lineTo(plot.points[i]);
    }
  }
  painter.drawPath(path);
}

void DrawPlot(QPainter& painter, const GraphScene::Plot& plot, QColor colour) {
  painter.setPen(QPen(colour, IsLine(plot.kind) ? 1.5 : 1));
  painter.setBrush(IsLine(plot.kind) ? Qt::NoBrush : QBrush(colour));
  if (IsLine(plot.kind)) {
    DrawLine(painter, plot);
  } else {
    DrawPoints(painter, plot.points);
  }
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool SamePlot(const GraphScene::Plot& a, const GraphScene::Plot& b) {
  return a.kind == b.kind && a.breaks == b.breaks && SameBytes(a.points, b.points);
}

}  // namespace

GraphView::GraphView(Graph& graph, const DatasetTable& datasets, QWidget* parent)
    : QWidget(parent), graph_(graph), datasets_(datasets) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMinimumSize(200, 150);
}

// Plots of fewer points draw again faster than their picture is kept.
constexpr std::size_t kKeptPlotPoints = 10'000;

std::size_t PlotLayers::KeptPlots(const GraphScene& scene, QRect area, QColor ground,
                                  qreal ratio) const {
  if (area != area_ || ground != ground_ || ratio != ratio_ ||
      !(GraphScene{drawn_.size, drawn_.range, {}} == GraphScene{scene.size, scene.range, {}})) {
    return 0;
  }
  const auto differs = std::mismatch(scene.plots.begin(), scene.plots.end(), drawn_.plots.begin(),
                                     drawn_.plots.end(), SamePlot);
  std::size_t kept = std::min<std::size_t>(differs.first - scene.plots.begin(), after_.size());
  while (kept > 0 && after_[kept - 1].isNull()) --kept;
  return kept;
}

const QImage& PlotLayers::Draw(const GraphScene& scene, QRect area, QColor ground, qreal ratio) {
  const std::size_t kept = KeptPlots(scene, area, ground, ratio);
  after_.resize(kept);
  if (kept > 0) {
    picture_ = after_.back().copy();
  } else {
    picture_ = QImage(scene.size * ratio, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(ground);
  }
  QPainter painter(&picture_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(area);  // points outside the axes' ranges stay inside the frame
  for (std::size_t number = kept; number < scene.plots.size(); ++number) {
    const GraphScene::Plot& plot = scene.plots[number];
    DrawPlot(painter, plot, QColor(PlotColour(number)));
    after_.push_back(plot.points.size() >= kKeptPlotPoints ? picture_.copy() : QImage());
  }
  drawn_ = scene;
  area_ = area;
  ground_ = ground;
  ratio_ = ratio;
  return picture_;
}

GraphScene SceneOf(const Graph& graph, const DatasetTable& datasets, QSize size) {
  GraphScene scene{.size = size, .range = RangeOf(graph.layer), .plots = {}};
  const PlotBox frame = FrameIn(size.width(), size.height());
  if (frame.Width() <= 0 || frame.Height() <= 0) return scene;
  const PlotMapping map(scene.range, frame);
  for (const auto& plot : graph.layer.Plots()) {
    scene.plots.push_back(PlotOf(map, datasets.FromHandle(plot.dataset), plot.kind));
  }
  return scene;
}

// Exact: a point moved by the least amount is a change.
bool operator==(const GraphScene& a, const GraphScene& b) {
  return a.size == b.size && std::memcmp(&a.range, &b.range, sizeof a.range) == 0 &&
         std::equal(a.plots.begin(), a.plots.end(), b.plots.begin(), b.plots.end(), SamePlot);
}

void GraphView::Refresh() {
  if (!(SceneOf(graph_, datasets_, size()) == shown_)) update();
}

void GraphView::paintEvent(QPaintEvent*) {
  shown_ = SceneOf(graph_, datasets_, size());
  QPainter painter(this);
  const PlotBox frame = FrameIn(width(), height());
  const QRect area(QPoint(frame.left, frame.top), QPoint(frame.right, frame.bottom));
  if (area.width() <= 0 || area.height() <= 0) return;
  const PlotMapping map(shown_.range, frame);
  const QColor ground = palette().color(backgroundRole());
  const qreal ratio = devicePixelRatioF();
  const QImage& plots = layers_.Draw(shown_, area, ground, ratio);
  painter.drawImage(area, plots,
                    QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::Text), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
  DrawTicks(painter, map, shown_.range, area);
}

}  // namespace kavolt::core::ui
