#include "platform/ui/late_window_manager.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>

namespace kavolt::platform::ui {
namespace {

using namespace std::chrono_literals;

// A manager takes the screen within a second or two of its start; a window that is still not
// exposed after the last of these waits has been hidden or minimised on purpose.
constexpr std::chrono::milliseconds kFirstWait = 400ms;
constexpr int kTries = 4;

bool IsManagedWindow(const QWidget& widget) {
  if (!widget.isWindow()) return false;
  const Qt::WindowType type = widget.windowType();
  // Pop-ups and tips bypass the manager, so none can lose them.
  return type != Qt::Popup && type != Qt::ToolTip;
}

void MapAgainUnlessExposed(QPointer<QWidget> widget, int tried) {
  QTimer::singleShot(kFirstWait * (1 << tried), widget, [widget, tried] {
    if (!widget || !widget->isVisible() || widget->isMinimized()) return;
    QWindow* window = widget->windowHandle();
    if (window == nullptr || window->isExposed()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    // Mapping a window that is mapped already changes nothing.
    xcb_map_window(x11->connection(), static_cast<xcb_window_t>(window->winId()));
    xcb_flush(x11->connection());
    if (tried + 1 < kTries) MapAgainUnlessExposed(widget, tried + 1);
  });
}

class ShownWindowWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (IsManagedWindow(*widget)) MapAgainUnlessExposed(widget, 0);
    }
    return false;
  }
};

}  // namespace

void MapWindowsThatALateWindowManagerLost(QApplication& application) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
  const QString name = QStringLiteral("kavolt::platform::ui::ShownWindowWatch");
  if (application.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* watch = new ShownWindowWatch(&application);
  watch->setObjectName(name);
  application.installEventFilter(watch);
}

}  // namespace kavolt::platform::ui
