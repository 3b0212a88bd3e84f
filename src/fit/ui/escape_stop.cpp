#include "fit/ui/escape_stop.h"

#include <QApplication>
#include <QKeyEvent>
#include <chrono>

#include "coreutil/progress.h"

namespace kavolt::fit::ui {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPumpInterval = std::chrono::milliseconds(100);
// The checks come once for each point of the data; only every so many reads the clock.
constexpr unsigned kChecksPerClockRead = 1024;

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

// Takes Esc as the stop request and holds back every other input, so that no command of the
// window runs in the middle of the computation.
class EscapeFilter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!IsInput(event->type())) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      coreutil::SetStopRequested(true);
    return true;
  }
};

EscapeFilter* filter = nullptr;
Clock::time_point lastPump;
unsigned checks = 0;

void Pump() {
  if (++checks % kChecksPerClockRead != 1) return;
  const Clock::time_point now = Clock::now();
  if (now - lastPump < kPumpInterval) return;
  lastPump = now;
  QCoreApplication::processEvents();
}

}  // namespace

void WatchForEscape(bool running) {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (application == nullptr) return;
  if (running) {
    if (filter != nullptr) return;
    coreutil::SetStopRequested(false);
    filter = new EscapeFilter;
    application->installEventFilter(filter);
    lastPump = {};  // the first check looks at once
    checks = 0;
    coreutil::SetStopCheckPump(Pump);
    return;
  }
  if (filter == nullptr) return;
  coreutil::SetStopCheckPump(nullptr);
  application->removeEventFilter(filter);
  delete filter;
  filter = nullptr;
  coreutil::SetStopRequested(false);
}

}  // namespace kavolt::fit::ui
