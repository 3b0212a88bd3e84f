#include "core/ui/editor_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace kavolt::core::ui {
namespace {

// Painting and timers come back by themselves; a pass after each would never let the loop rest.
bool WakesIdle(const QEvent& event) {
  if (!event.spontaneous()) return false;
  switch (event.type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::Timer:
      return false;
    default:
      return true;
  }
}

}  // namespace

EditorLoop::EditorLoop(Core& core) : core_(core) {
  QCoreApplication::instance()->installEventFilter(this);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &EditorLoop::AboutToWait);
  }
}

bool EditorLoop::eventFilter(QObject* receiver, QEvent* event) {
  if (!event->spontaneous()) return false;
  if (WakesIdle(*event)) sentSinceIdle_ = true;
  abi::EditorPreTranslateEntry* preTranslate = core_.EditorLoop().preTranslate;
  if (preTranslate == nullptr) return false;
  abi::LoopMessage message{receiver, event};
  return preTranslate(&message) != 0;
}

// The pass runs in a turn of its own, not within the notice that the loop is about to wait, since
// it may ask a question, whose dialog runs a loop of its own. A pass never runs inside another.
void EditorLoop::AboutToWait() {
  if (!sentSinceIdle_ || idlePending_ || inIdle_ || core_.EditorLoop().idle == nullptr) return;
  idlePending_ = true;
  QTimer::singleShot(0, this, [this] { RunIdle(); });
}

void EditorLoop::RunIdle() {
  idlePending_ = false;
  abi::EditorIdleEntry* idle = core_.EditorLoop().idle;
  if (inIdle_ || idle == nullptr) return;
  inIdle_ = true;
  sentSinceIdle_ = false;
  ++idlePasses_;
  idle();
  inIdle_ = false;
}

}  // namespace kavolt::core::ui
