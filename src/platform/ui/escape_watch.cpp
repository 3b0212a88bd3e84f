#include "platform/ui/escape_watch.h"

#include <QApplication>
#include <QKeyEvent>

namespace kavolt::platform::ui {
namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(100);

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

}  // namespace

EscapeWatch::EscapeWatch() { QCoreApplication::instance()->installEventFilter(this); }

EscapeWatch::~EscapeWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool EscapeWatch::Pressed() {
  const Clock::time_point now = Clock::now();
  if (now - lastPump_ >= kPumpInterval) {
    lastPump_ = now;
    QCoreApplication::processEvents();
  }
  return pressed_;
}

bool EscapeWatch::eventFilter(QObject*, QEvent* event) {
  if (!IsInput(event->type()) || QApplication::activeModalWidget() != nullptr) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    pressed_ = true;
  return true;
}

}  // namespace kavolt::platform::ui
