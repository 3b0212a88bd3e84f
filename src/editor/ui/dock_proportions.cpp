#include "editor/ui/dock_proportions.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <map>
#include <vector>

#include "editor/frame/dock_rows.h"

namespace kavolt::editor::ui {
namespace {

Qt::Orientation RowOrientation(Qt::DockWidgetArea area) {
  return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea ? Qt::Horizontal
                                                                           : Qt::Vertical;
}

int LengthAlong(const QWidget& widget, Qt::Orientation orientation) {
  return orientation == Qt::Horizontal ? widget.width() : widget.height();
}

class DockRowKeeper : public QObject {
 public:
  explicit DockRowKeeper(QMainWindow& window) : QObject(&window), window_(window) {
    for (QDockWidget* dock : window.findChildren<QDockWidget*>()) Watch(*dock);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      connect(screen, &QScreen::availableGeometryChanged, this, [this] {
        for (QDockWidget* dock : window_.findChildren<QDockWidget*>()) KeepOnScreen(*dock);
      });
    }
  }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move) {
      auto* dock = qobject_cast<QDockWidget*>(watched);
      if (dock != nullptr && dock->isFloating()) {
        QTimer::singleShot(0, this, [guarded = QPointer<QDockWidget>(dock)] {
          if (guarded != nullptr) KeepOnScreen(*guarded);
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

  // A floating pane dragged nearly off the desktop comes back so that it can be reached.
  static void KeepOnScreen(QDockWidget& dock) {
    if (!dock.isFloating() || dock.screen() == nullptr) return;
    const QRect desktop = dock.screen()->availableGeometry();
    const QRect frame = dock.frameGeometry();
    const ScreenPoint at =
        KeepFloatingOnScreen({frame.x(), frame.y()}, {0, 0, frame.width(), frame.height()},
                             {desktop.left(), desktop.top(), desktop.left() + desktop.width(),
                              desktop.top() + desktop.height()});
    if (at.x != frame.x() || at.y != frame.y()) dock.move(at.x, at.y);
  }

  void Watch(QDockWidget& dock) {
    dock.installEventFilter(this);
    connect(&dock, &QDockWidget::visibilityChanged, this, [this, pane = &dock](bool visible) {
      if (!visible) {
        Remember(pane);
        return;
      }
      QTimer::singleShot(0, this, [this, guarded = QPointer<QDockWidget>(pane)] {
        if (guarded != nullptr) Balance(*guarded);
      });
    });
  }

  std::vector<QDockWidget*> RowOf(Qt::DockWidgetArea area) const {
    std::vector<QDockWidget*> row;
    for (QDockWidget* dock : window_.findChildren<QDockWidget*>()) {
      if (dock->isVisible() && !dock->isFloating() && window_.dockWidgetArea(dock) == area &&
          window_.tabifiedDockWidgets(dock).isEmpty()) {
        row.push_back(dock);
      }
    }
    return row;
  }

  static int RowLength(const std::vector<QDockWidget*>& row, Qt::Orientation orientation) {
    int length = 0;
    for (const QDockWidget* dock : row) length += LengthAlong(*dock, orientation);
    return length;
  }

  // The share of a pane that hides. The window may already have given its place to the others,
  // and a row is never longer than the window.
  void Remember(QDockWidget* pane) {
    const Qt::DockWidgetArea area = window_.dockWidgetArea(pane);
    const Qt::Orientation orientation = RowOrientation(area);
    const int others = RowLength(RowOf(area), orientation);
    const int own = LengthAlong(*pane, orientation);
    int length = others + own;
    if (others > 0 && length > LengthAlong(window_, orientation)) length = others;
    if (length > 0) shares_[pane] = static_cast<float>(own) / static_cast<float>(length);
  }

  void Balance(QDockWidget& changed) {
    if (changed.isFloating() || !changed.isVisible()) return;
    const Qt::DockWidgetArea area = window_.dockWidgetArea(&changed);
    const Qt::Orientation orientation = RowOrientation(area);
    const std::vector<QDockWidget*> row = RowOf(area);
    if (row.size() < 2) return;
    const int length = RowLength(row, orientation);
    if (length <= 0) return;
    std::vector<DockedPane> panes;
    DockedPane* shown = nullptr;
    for (QDockWidget* dock : row) {
      const float current =
          static_cast<float>(LengthAlong(*dock, orientation)) / static_cast<float>(length);
      const auto kept = shares_.find(dock);
      panes.push_back({dock == &changed && kept != shares_.end() ? kept->second : current});
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (row[i] == &changed) shown = &panes[i];
    }
    RowCounts counts;
    if (!rows_.Balance(panes, shown, length, counts)) return;
    QList<QDockWidget*> docks;
    QList<int> sizes;
    for (std::size_t i = 0; i < row.size(); ++i) {
      docks.push_back(row[i]);
      sizes.push_back(static_cast<int>(panes[i].proportion * static_cast<float>(length)));
    }
    window_.resizeDocks(docks, sizes, orientation);
  }

  QMainWindow& window_;
  DockRows rows_;
  std::map<QDockWidget*, float> shares_;
};

}  // namespace

void KeepDockRowsInProportion(QMainWindow& window) { new DockRowKeeper(window); }

}  // namespace kavolt::editor::ui
