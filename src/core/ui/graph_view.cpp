#include "core/ui/graph_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "abi/missing.h"
#include "core/project/dataset.h"
#include "core/project/project.h"
#include "coreutil/number_text.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {
namespace {

constexpr int kMargin = 48;
constexpr int kTickLength = 5;
constexpr int kPointSize = 5;
constexpr int kTicksWanted = 5;
constexpr int kInset = 6;

constexpr QRgb kPlotColours[] = {0x000000, 0xd00000, 0x0000d0, 0x008000, 0xa000a0, 0x808000};

// An axis of no length gets one, so that its points can be placed.
Layer::Axis Widened(Layer::Axis axis) {
  if (axis.to != axis.from) return axis;
  const double half = axis.from == 0 ? 1 : std::abs(axis.from) / 2;
  return {axis.from - half, axis.to + half};
}

bool IsLine(abi::PlotKind kind) { return kind != abi::PlotKind::Data; }

class Mapping {
 public:
  Mapping(const PlotRange& range, QRect area) : range_(range), area_(area) {}

  QPointF At(double x, double y) const {
    const double fx = (x - range_.x.from) / (range_.x.to - range_.x.from);
    const double fy = (y - range_.y.from) / (range_.y.to - range_.y.from);
    return {area_.left() + fx * area_.width(), area_.bottom() - fy * area_.height()};
  }

 private:
  PlotRange range_;
  QRect area_;
};

QString TickLabel(double value) {
  return platform::ui::ToQString(coreutil::FormatNumber(value, "*6"));
}

void DrawTicks(QPainter& painter, const Mapping& map, const PlotRange& range, QRect area) {
  const QFontMetrics metrics(painter.font());
  for (double x : TickValues(range.x.from, range.x.to)) {
    const QPointF at = map.At(x, range.y.from);
    painter.drawLine(at, at + QPointF(0, kTickLength));
    const QString label = TickLabel(x);
    painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(label) / 2.0,
                             area.bottom() + kTickLength + metrics.ascent() + 2),
                     label);
  }
  for (double y : TickValues(range.y.from, range.y.to)) {
    const QPointF at = map.At(range.x.from, y);
    painter.drawLine(at, at - QPointF(kTickLength, 0));
    const QString label = TickLabel(y);
    painter.drawText(QPointF(area.left() - kTickLength - 3 - metrics.horizontalAdvance(label),
                             at.y() + metrics.ascent() / 2.0),
                     label);
  }
}

void DrawPlot(QPainter& painter, const Mapping& map, const Dataset& data, abi::PlotKind kind,
              QColor colour) {
  painter.setPen(QPen(colour, IsLine(kind) ? 1.5 : 1));
  painter.setBrush(IsLine(kind) ? Qt::NoBrush : QBrush(colour));
  QPainterPath path;
  bool drawing = false;
  const abi::RowRange rows = data.Rows();
  for (int row = rows.first; row < rows.end; ++row) {
    const double x = data.X(row);
    const double y = data.Number(row);
    if (IsMissing(x) || IsMissing(y)) {
      drawing = false;
      continue;
    }
    const QPointF at = map.At(x, y);
    if (!IsLine(kind)) {
      painter.drawRect(
          QRectF(at.x() - kPointSize / 2.0, at.y() - kPointSize / 2.0, kPointSize, kPointSize));
    } else if (drawing) {
      path.lineTo(at);
    } else {
      path.moveTo(at);
      drawing = true;
    }
  }
  if (IsLine(kind)) painter.drawPath(path);
}

}  // namespace

double TickStep(double from, double to) {
  const double span = std::abs(to - from);
  if (!(span > 0) || !std::isfinite(span)) return 1;
  const double rough = span / kTicksWanted;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}

// An axis whose ends were computed, such as a fitted curve's 0 to 100, may miss a round end by a
// rounding error; the end is labelled all the same.
std::vector<double> TickValues(double from, double to) {
  constexpr double kSlack = 1e-6;  // of a step
  const double step = TickStep(from, to);
  std::vector<double> ticks;
  if (!std::isfinite(from) || !std::isfinite(to) || !(to > from)) return ticks;
  for (double n = std::ceil(from / step - kSlack); n * step <= to + step * kSlack; n += 1) {
    ticks.push_back(std::abs(n) < kSlack ? 0 : n * step);
  }
  return ticks;
}

PlotRange RangeOf(const Layer& layer) {
  PlotRange range;
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const Dataset* data : layer.Datasets()) {
    const abi::RowRange rows = data->Rows();
    for (int row = rows.first; row < rows.end; ++row) {
      const double x = data->X(row);
      const double y = data->Number(row);
      if (IsMissing(x) || IsMissing(y)) continue;
      minX = any ? std::min(minX, x) : x;
      maxX = any ? std::max(maxX, x) : x;
      minY = any ? std::min(minY, y) : y;
      maxY = any ? std::max(maxY, y) : y;
      any = true;
    }
  }
  if (any) range = {{minX, maxX}, {minY, maxY}};
  if (layer.x) range.x = *layer.x;
  if (layer.y) range.y = *layer.y;
  return {Widened(range.x), Widened(range.y)};
}

GraphView::GraphView(Graph& graph, const DatasetTable& datasets, QWidget* parent)
    : QWidget(parent), graph_(graph), datasets_(datasets) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMinimumSize(200, 150);
}

void GraphView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect area = rect().adjusted(kMargin + 16, kMargin / 2, -kMargin / 2, -kMargin);
  if (area.width() <= 0 || area.height() <= 0) return;
  const PlotRange range = RangeOf(graph_.layer);
  // Points at the ends of the axes stay inside the frame.
  const Mapping map(range, area.adjusted(kInset, kInset, -kInset, -kInset));
  painter.setClipRect(area);  // points outside the axes' ranges stay inside the frame
  std::size_t number = 0;
  for (const auto& plot : graph_.layer.Plots()) {
    const QColor colour(kPlotColours[number++ % std::size(kPlotColours)]);
    if (const Dataset* data = datasets_.FromHandle(plot.dataset)) {
      DrawPlot(painter, map, *data, plot.kind, colour);
    }
  }
  painter.setClipping(false);
  painter.setPen(QPen(palette().color(QPalette::Text), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
  DrawTicks(painter, map, range, area);
}

}  // namespace kavolt::core::ui
