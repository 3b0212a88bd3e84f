#include "editor/ui/escape_watch.h"

#include <QApplication>
#include <QKeyEvent>

namespace kavolt::editor::ui {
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

// No command of the window runs in the middle of the search: input other than Esc is dropped. A
// message box that something else shows meanwhile still takes its answer.
bool EscapeWatch::eventFilter(QObject*, QEvent* event) {
  if (!IsInput(event->type()) || QApplication::activeModalWidget() != nullptr) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    pressed_ = true;
  return true;
}

}  // namespace kavolt::editor::ui
