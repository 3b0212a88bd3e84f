#include "core/ui/graph_view.h"

#include <QPainter>
#include <QPainterPath>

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

void DrawPlot(QPainter& painter, const PlotMapping& map, const Dataset& data, abi::PlotKind kind,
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
    const QPointF at = At(map, x, y);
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

GraphView::GraphView(Graph& graph, const DatasetTable& datasets, QWidget* parent)
    : QWidget(parent), graph_(graph), datasets_(datasets) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMinimumSize(200, 150);
}

void GraphView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const PlotBox frame = FrameIn(width(), height());
  const QRect area(QPoint(frame.left, frame.top), QPoint(frame.right, frame.bottom));
  if (area.width() <= 0 || area.height() <= 0) return;
  const PlotRange range = RangeOf(graph_.layer);
  const PlotMapping map(range, frame);
  painter.setClipRect(area);  // points outside the axes' ranges stay inside the frame
  std::size_t number = 0;
  for (const auto& plot : graph_.layer.Plots()) {
    const QColor colour(PlotColour(number++));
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
