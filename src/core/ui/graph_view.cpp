#include "core/ui/graph_view.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <span>
#include <utility>

#include "abi/missing.h"
#include "core/project/dataset.h"
#include "core/project/project.h"
#include "core/ui/thinned_line.h"
#include "coreutil/number_text.h"
#include "platform/ui/qt_text.h"
#include "platform/vector_clones.h"

namespace kavolt::core::ui {
namespace {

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

// Walks the points of the plot of `data` where the picture shows them, telling `sink` of each
// point and of each gap that a missing value leaves between two of them.
template <class Sink>
void Place(const PlotMapping& map, const Dataset& data, Sink& sink) {
  bool gap = false, any = false;
  ForEachPoint(data, [&](double x, double y) {
    if (IsMissing(x) || IsMissing(y)) {
      gap = any;
      return;
    }
    if (std::exchange(gap, false)) sink.Gap();
    any = true;
    sink.Point(At(map, x, y));
  });
}

// Keeps the points of a plot.
struct PlotKeeper {
  GraphScene::Plot& plot;

  void Gap() { plot.breaks.push_back(plot.points.size()); }
  void Point(QPointF at) { plot.points.push_back(at); }
};

// Whether a plot's points are where they were kept, to the last bit.
struct PlotChecker {
  const GraphScene::Plot& plot;
  std::size_t points = 0, breaks = 0;
  bool same = true;

  void Gap() {
    same = same && breaks < plot.breaks.size() && plot.breaks[breaks] == points;
    ++breaks;
  }
  void Point(QPointF at) {
    same = same && points < plot.points.size() &&
           std::memcmp(&plot.points[points], &at, sizeof at) == 0;
    ++points;
  }
  bool Same() const { return same && points == plot.points.size() && breaks == plot.breaks.size(); }
};

// Places the point of every row four at a time, into `points` with room for them; false where a
// row has none, since the walk in order then leaves gaps.
KAVOLT_VECTOR_CLONES [[gnu::flatten]] bool PlaceEvery(const PlotMapping& map,
                                                      const PlainPoints& plain, QPointF* points) {
  const abi::RowRange rows = plain.Rows();
  platform::FourMasks missing{};
  int row = rows.first;
  for (; row + 4 <= rows.end; row += 4) {
    const platform::FourDoubles x = plain.Xs(row), y = plain.Ys(row);
    missing |= (x == kMissingValue) | (y == kMissingValue);
    const platform::FourDoubles across = map.AcrossAt(x), down = map.DownAt(y);
    for (int lane = 0; lane < 4; ++lane) *points++ = QPointF(across[lane], down[lane]);
  }
  for (; row < rows.end; ++row) {
    const double x = plain.X(row), y = plain.Y(row);
    if (IsMissing(x) || IsMissing(y)) return false;
    *points++ = At(map, x, y);
  }
  return !platform::AnyLane(missing);
}

// Into `plot`, whose room for points is kept.
void PlotOf(const PlotMapping& map, const Dataset* data, abi::PlotKind kind,
            GraphScene::Plot& plot) {
  plot.kind = kind;
  plot.breaks.clear();
  if (data == nullptr) {
    plot.points.clear();
    return;
  }
  const int rows = std::max(data->Rows().Count(), 0);
  if (const auto plain = PlainPoints::Of(*data)) {
    plot.points.resize(rows);  // the points kept before are all written over
    if (PlaceEvery(map, *plain, plot.points.data())) return;
  }
  // The walk appends: none of the points that the room held, nor of those placed above, may stay.
  plot.points.clear();
  plot.points.reserve(rows);
  PlotKeeper keeper{plot};
  Place(map, *data, keeper);
}

bool StillPlaced(const PlotMapping& map, const Dataset* data, const GraphScene::Plot& plot) {
  if (data == nullptr) return plot.points.empty() && plot.breaks.empty();
  PlotChecker checker{plot};
  Place(map, *data, checker);
  return checker.Same();
}

// Points closer to the drawn segments than this, in the picture's pixels, change an edge pixel by
// a level or two of 255 at most, so a line drops them.
constexpr double kLineTolerance = 1.0 / 256;

void DrawLine(QPainter& painter, const GraphScene::Plot& plot) {
  const double tolerance = kLineTolerance / painter.device()->devicePixelRatioF();
  const std::span<const QPointF> points(plot.points);
  QPainterPath path;
  std::size_t first = 0;
  for (std::size_t run = 0; run <= plot.breaks.size(); ++run) {
    const std::size_t end = run < plot.breaks.size() ? plot.breaks[run] : points.size();
    const std::vector<QPointF> line = ThinnedLine(points.subspan(first, end - first), tolerance);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i == 0) {
        path.moveTo(line[i]);
      } else {
        path.lineTo(line[i]);
      }
    }
    first = end;
  }
  painter.drawPath(path);
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Exact: a point moved by the least amount is a change, and so is an axis moved so.
bool SamePlot(const GraphScene::Plot& a, const GraphScene::Plot& b) {
  return a.kind == b.kind && a.breaks == b.breaks && SameBytes(a.points, b.points);
}

bool SameRange(const PlotRange& a, const PlotRange& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A window of the application, other than `own`, that has been shown but that the screen does not
// show yet: one just opened, which the window manager is still placing.
QWindow* WindowBeingOpened(const QWindow* own) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window != own && window->isVisible() && !window->isExposed() &&
        window->visibility() != QWindow::Minimized) {
      return window;
    }
  }
  return nullptr;
}

// The most that a graph waits for a window being opened; one that stays hidden, such as a window
// on another desktop, only delays the graph by as much.
constexpr std::chrono::milliseconds kOpeningPatience{250};
// A window being opened is drawn more than once as the window manager places and activates it: it
// has settled when it has asked for nothing for this long since it was first exposed. The wait
// also lets the application hand what it drew to the screen before it draws the graph.
constexpr std::chrono::milliseconds kSettled{10};

// Calls `then` once `window` has been exposed and has settled, or after the patience; it goes with
// its owner.
class AfterOpening : public QObject {
 public:
  AfterOpening(QObject& owner, QWindow& window, std::function<void()> then)
      : QObject(&owner), window_(&window), then_(std::move(then)) {
    window.installEventFilter(this);
    settled_.setSingleShot(true);
    settled_.setInterval(kSettled);
    connect(&settled_, &QTimer::timeout, this, [this] { Finish(); });
    QTimer::singleShot(kOpeningPatience, this, [this] { Finish(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool drawing =
        event->type() == QEvent::Expose || (exposed_ && event->type() == QEvent::UpdateRequest);
    if (watched == window_ && drawing) {
      exposed_ = true;
      settled_.start();
    }
    return false;
  }

 private:
  void Finish() {
    if (std::exchange(done_, true)) return;
    if (window_ != nullptr) window_->removeEventFilter(this);
    then_();
    deleteLater();
  }

  QPointer<QWindow> window_;
  std::function<void()> then_;
  QTimer settled_;
  bool exposed_ = false;
  bool done_ = false;
};

}  // namespace

GraphView::GraphView(Graph& graph, const DatasetTable& datasets, QWidget* parent)
    : QWidget(parent), graph_(graph), datasets_(datasets) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMinimumSize(200, 150);
}

// Plots of fewer points draw again faster than their picture is kept.
constexpr std::size_t kKeptPlotPoints = 10'000;
// The plots of scenes drawn before whose room for points is kept for the next.
constexpr std::size_t kRoomPlots = 8;

std::size_t PlotLayers::KeptPlots(const GraphScene& scene, QRect area, QColor ground,
                                  qreal ratio) const {
  if (area != area_ || ground != ground_ || ratio != ratio_ || scene.size != drawn_.size ||
      !SameRange(scene.range, drawn_.range)) {
    return 0;
  }
  const auto differs = std::mismatch(scene.plots.begin(), scene.plots.end(), drawn_.plots.begin(),
                                     drawn_.plots.end(), SamePlot);
  std::size_t kept = std::min<std::size_t>(differs.first - scene.plots.begin(), layers_);
  while (kept > 0 && after_[kept - 1].isNull()) --kept;
  return kept;
}

// A copy into the pixels `target` already has where it has room for them: a new picture of this
// size costs more in fresh memory than the copy itself.
void CopyPicture(const QImage& source, QImage& target) {
  if (target.size() != source.size() || target.format() != source.format() ||
      target.devicePixelRatio() != source.devicePixelRatio()) {
    target = source.copy();
    return;
  }
  std::memcpy(target.bits(), source.constBits(), source.sizeInBytes());
}

// Points outside the axes' ranges stay inside the frame: the plots are cut at `area`. A point is a
// square filled and edged a pixel wide, a line 1.5 pixels wide.
void PlotLayers::DrawPlot(const GraphScene::Plot& plot, QRect area, QColor colour) {
  if (plot.kind == abi::PlotKind::Data) {
    marks_.Draw(picture_, QRect(area.topLeft() * ratio_, area.size() * ratio_), plot.points, ratio_,
                colour, kPointSize, 1);
    return;
  }
  QPainter painter(&picture_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(area);
  painter.setPen(QPen(colour, 1.5));
  DrawLine(painter, plot);
}

const QImage& PlotLayers::Draw(GraphScene scene, QRect area, QColor ground, qreal ratio) {
  const std::size_t kept = KeptPlots(scene, area, ground, ratio);
  GraphScene before = std::exchange(drawn_, std::move(scene));
  for (GraphScene::Plot& plot : before.plots) {
    if (room_.size() < kRoomPlots) room_.push_back(std::move(plot));
  }
  area_ = area;
  ground_ = ground;
  ratio_ = ratio;
  if (kept > 0) {
    CopyPicture(after_[kept - 1], picture_);
  } else {
    if (picture_.size() != drawn_.size * ratio || picture_.devicePixelRatio() != ratio) {
      picture_ = QImage(drawn_.size * ratio, QImage::Format_RGB32);
      picture_.setDevicePixelRatio(ratio);
    }
    picture_.fill(ground);
  }
  layers_ = kept;
  for (std::size_t number = kept; number < drawn_.plots.size(); ++number) {
    const GraphScene::Plot& plot = drawn_.plots[number];
    DrawPlot(plot, area, QColor(PlotColour(number)));
    if (after_.size() <= number) after_.resize(number + 1);
    if (plot.points.size() >= kKeptPlotPoints) {
      CopyPicture(picture_, after_[number]);
    } else {
      after_[number] = QImage();
    }
    layers_ = number + 1;
  }
  return picture_;
}

GraphScene SceneOf(const Graph& graph, const DatasetTable& datasets, QSize size,
                   std::vector<GraphScene::Plot>& room) {
  GraphScene scene{.size = size, .range = RangeOf(graph.layer), .plots = {}};
  const PlotBox frame = FrameIn(size.width(), size.height());
  if (frame.Width() <= 0 || frame.Height() <= 0) return scene;
  const PlotMapping map(scene.range, frame);
  for (const auto& plot : graph.layer.Plots()) {
    scene.plots.emplace_back();
    if (!room.empty()) {
      scene.plots.back() = std::move(room.back());
      room.pop_back();
    }
    PlotOf(map, datasets.FromHandle(plot.dataset), plot.kind, scene.plots.back());
  }
  return scene;
}

// Whether the graph would make `scene` again at its size, to the last bit, checked point by point
// without building a new scene.
bool StillShows(const GraphScene& scene, const Graph& graph, const DatasetTable& datasets) {
  const PlotRange range = RangeOf(graph.layer);
  if (!SameRange(range, scene.range)) return false;
  const PlotBox frame = FrameIn(scene.size.width(), scene.size.height());
  const auto& plots = graph.layer.Plots();
  if (frame.Width() <= 0 || frame.Height() <= 0) return scene.plots.empty();
  if (plots.size() != scene.plots.size()) return false;
  const PlotMapping map(range, frame);
  for (std::size_t i = 0; i < plots.size(); ++i) {
    if (plots[i].kind != scene.plots[i].kind ||
        !StillPlaced(map, datasets.FromHandle(plots[i].dataset), scene.plots[i])) {
      return false;
    }
  }
  return true;
}

// Once a paint is due, it builds the scene anew, and nothing need be checked before it.
void GraphView::Refresh() {
  if (paintDue_) return;
  const GraphScene& shown = layers_.Drawn();
  if (shown.size == size() && StillShows(shown, graph_, datasets_)) return;
  paintDue_ = true;
  PaintAfterWindowsBeingOpened();
}

// A graph of many points takes a while to draw again, and a window that the person has just opened
// is drawn first, so that what was asked for shows without waiting for the graph.
void GraphView::PaintAfterWindowsBeingOpened() {
  QWindow* opening = WindowBeingOpened(window()->windowHandle());
  if (opening == nullptr) return update();
  new AfterOpening(*this, *opening, [this] {
    if (paintDue_) update();
  });
}

void GraphView::paintEvent(QPaintEvent*) {
  paintDue_ = false;
  QPainter painter(this);
  const PlotBox frame = FrameIn(width(), height());
  const QRect area(QPoint(frame.left, frame.top), QPoint(frame.right, frame.bottom));
  if (area.width() <= 0 || area.height() <= 0) return;
  const QColor ground = palette().color(backgroundRole());
  const qreal ratio = devicePixelRatioF();
  const QImage& plots =
      layers_.Draw(SceneOf(graph_, datasets_, size(), layers_.Room()), area, ground, ratio);
  painter.drawImage(area, plots,
                    QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::Text), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
  const PlotRange& range = layers_.Drawn().range;
  DrawTicks(painter, PlotMapping(range, frame), range, area);
}

}  // namespace kavolt::core::ui
