#include "platform/ui/escape_watch.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

namespace kavolt::platform::ui {
namespace {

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

// Ctrl+Break arrives as Break, which the toolkit knows by no key of its own.
constexpr quint32 kBreakKeySymbol = 0xff6b;

bool IsStopKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape || key.key() == Qt::Key_Pause || key.key() == Qt::Key_Cancel ||
         key.nativeVirtualKey() == kBreakKeySymbol;
}

}  // namespace

EscapeWatch::EscapeWatch(Clock::duration interval, QEventLoop::ProcessEventsFlags events,
                         TypedAhead typedAhead)
    : interval_(interval), events_(events), typedAhead_(typedAhead) {
  QCoreApplication::instance()->installEventFilter(this);
}

EscapeWatch::~EscapeWatch() {
  QCoreApplication::instance()->removeEventFilter(this);
  for (HeldKey& held : held_) {
    if (held.receiver) QCoreApplication::postEvent(held.receiver, held.key.release());
  }
}

// A look at the windows that took long (a large worksheet laid out again, a screen reader walking
// the windows) is followed by a longer wait, so that the computation keeps most of the time.
bool EscapeWatch::Pressed() {
  if (!Due()) return pressed_;
  const Clock::time_point start = Clock::now();
  pumping_ = true;
  QCoreApplication::processEvents(events_);
  pumping_ = false;
  lastPump_ = Clock::now();
  wait_ = std::max(interval_, (lastPump_ - start) * kComputationShare);
  return pressed_;
}

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event) {
  // A loop of another's, such as a run paused in the editor, takes its input as usual.
  if (!pumping_ || !IsInput(event->type()) || QApplication::activeModalWidget() != nullptr) {
    return false;
  }
  // An accepted override keeps a key's shortcut from running its command meanwhile.
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (!isKey) return true;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (IsStopKey(key)) {
    pressed_ = pressed_ || event->type() == QEvent::KeyPress;
  } else if (typedAhead_ == TypedAhead::Kept) {
    held_.push_back({watched, std::unique_ptr<QKeyEvent>(key.clone())});
  }
  return true;
}

}  // namespace kavolt::platform::ui
