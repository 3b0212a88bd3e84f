#include "platform/ui/escape_watch.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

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

bool IsKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

// Ctrl+Break arrives as Break, which the toolkit knows by no key of its own.
constexpr quint32 kBreakKeySymbol = 0xff6b;

bool IsStopKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape || key.key() == Qt::Key_Pause || key.key() == Qt::Key_Cancel ||
         key.nativeVirtualKey() == kBreakKeySymbol;
}

int watchesLiving = 0;
const KeyHold* runningHold = nullptr;  // the hold of the run that goes now

}  // namespace

KeyHold::KeyHold(std::function<bool()> othersLoop) : othersLoop_(std::move(othersLoop)) {
  handOn_.setSingleShot(true);
  connect(&handOn_, &QTimer::timeout, this, [this] { HandOnNext(); });
}

KeyHold::~KeyHold() {
  if (runningHold == this) runningHold = nullptr;
  held_.clear();
  Release();
}

bool KeyHold::RunHoldsKeys() { return runningHold != nullptr && !runningHold->OthersTakeInput(); }

void KeyHold::RunBegins() {
  running_ = true;
  stopPressed_ = false;
  runningHold = this;
  handOn_.stop();
  if (std::exchange(installed_, true)) return;
  QCoreApplication::instance()->installEventFilter(this);
}

void KeyHold::RunEnds() {
  running_ = false;
  if (runningHold == this) runningHold = nullptr;
  if (held_.empty()) return Release();
  handOn_.start(0);
}

bool KeyHold::OthersTakeInput() const {
  return QApplication::activeModalWidget() != nullptr || (othersLoop_ && othersLoop_());
}

// Handed on as the program's own event, which a screen reader's bridge lets by: it has heard the
// key already.
void KeyHold::Hold(QObject* receiver, const QKeyEvent& key) {
  auto copy = std::make_unique<QKeyEvent>(
      key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
      key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count(), key.device());
  copy->setTimestamp(key.timestamp());
  held_.push_back({receiver, std::move(copy)});
}

// All in one turn, as though the window system gave them now: what it gives meanwhile comes after.
// A key that opens a message box, or a computation that watches for Esc, leaves the rest waiting
// for it; a key that starts a run in its turn has it hold the rest.
void KeyHold::HandOnNext() {
  if (running_ || handing_ != nullptr) return;
  while (!held_.empty()) {
    if (OthersTakeInput() || EscapeWatch::Watching()) return handOn_.start(kWaitForOthers);
    HeldKey next = std::move(held_.front());
    held_.pop_front();
    if (next.receiver == nullptr) continue;
    handing_ = next.key.get();
    QCoreApplication::sendEvent(next.receiver, next.key.get());
    handing_ = nullptr;
  }
  Release();
}

void KeyHold::Release() {
  handOn_.stop();
  if (!std::exchange(installed_, false)) return;
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(this);
  }
}

bool KeyHold::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (event == handing_ || !IsInput(type) || OthersTakeInput()) return false;
  // A key handed on may make others of its own on its way, which go with it.
  if (handing_ != nullptr && !running_) return false;
  // An accepted override keeps a key's shortcut from running its command ahead of the keys held.
  if (type == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (!IsKey(type)) {
    // What the program does itself, such as a window that a statement closes, is no one's input.
    return running_ && event->spontaneous();
  }
  // The window system gives a key to its window, which hands it to the field that has the focus.
  // A screen reader's bridge may take it at the window and give it back once the reader has heard
  // it, in the order typed: so a key is held where it reaches a field, or as it comes back.
  if (event->spontaneous() && watched->isWindowType()) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (running_ && IsStopKey(key)) {
    stopPressed_ = stopPressed_ || type == QEvent::KeyPress;
  } else {
    Hold(watched, key);
  }
  return true;
}

EscapeWatch::EscapeWatch(Clock::duration interval, QEventLoop::ProcessEventsFlags events,
                         const KeyHold* hold)
    : interval_(interval), events_(events), hold_(hold) {
  ++watchesLiving;
  if (hold_ == nullptr) QCoreApplication::instance()->installEventFilter(this);
}

EscapeWatch::~EscapeWatch() {
  --watchesLiving;
  if (hold_ == nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool EscapeWatch::Watching() { return watchesLiving > 0; }

// A look at the windows that took long (a large worksheet laid out again, a screen reader walking
// the windows) is followed by a longer wait, so that the computation keeps most of the time.
bool EscapeWatch::Pressed() {
  if (Due()) {
    const Clock::time_point start = Clock::now();
    pumping_ = true;
    QCoreApplication::processEvents(events_);
    pumping_ = false;
    lastPump_ = Clock::now();
    wait_ = std::max(interval_, (lastPump_ - start) * kComputationShare);
  }
  return hold_ != nullptr ? hold_->StopPressed() : pressed_;
}

bool EscapeWatch::eventFilter(QObject* /*watched*/, QEvent* event) {
  // A loop of another's, such as a run paused in the editor, takes its input as usual.
  if (!pumping_ || !IsInput(event->type()) || QApplication::activeModalWidget() != nullptr) {
    return false;
  }
  // An accepted override keeps a key's shortcut from running its command meanwhile.
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  if (!IsKey(event->type())) return true;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (IsStopKey(key)) {
    pressed_ = pressed_ || event->type() == QEvent::KeyPress;
    return true;
  }
  // The keys typed during a run that holds them wait for its end with the others.
  return !KeyHold::RunHoldsKeys();
}

}  // namespace kavolt::platform::ui
