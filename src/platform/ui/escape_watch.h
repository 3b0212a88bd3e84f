// Esc stops a long computation on the windows' thread, such as the editor's search, the fitter's
// run or a statement of the command window: while a watch lives, each check lets the application
// take the user's input, at most every tenth of a second; Esc (or Pause, or Ctrl+Break) is noted
// and all other input is dropped, so that no command runs in the middle of the computation. A
// message box that the computation shows meanwhile, or a loop of its own such as a pause in the
// editor, still takes its input.
//
// A run whose typed-ahead keys count, such as a statement of the command window, holds them in a
// KeyHold instead: they are handed on in their order once it has ended.
#pragma once

#include <QEventLoop>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace kavolt::platform::ui {

// The keys typed while a run goes, held and handed on in their order once it has ended, as a
// console keeps what is typed ahead while a command runs.
//
// While the run goes, the person's keys are held wherever the application takes its input: in the
// run's own looks, in those of a computation within it, or in a look that a library takes on its
// own. A stop key is noted, and the person's other input (a click, the wheel, a window's close) is
// dropped, so that no command runs in the middle of the run. Once it has ended, the held keys are
// handed on in their order, and a key that the person types before the last of them has gone
// waits behind it, so that a line typed during the end of a run reaches its field whole; clicks
// and the other input pass as usual then. A key handed on may start a run in its turn, which
// holds the keys that wait and those that come. A dialog that the run shows, or a loop of
// another's such as a pause in the debugger, takes its input as usual.
class KeyHold final : public QObject {
 public:
  // `othersLoop` says whether a loop of another's takes the input now.
  explicit KeyHold(std::function<bool()> othersLoop = {});
  ~KeyHold() override;
  KeyHold(const KeyHold&) = delete;
  KeyHold& operator=(const KeyHold&) = delete;

  void RunBegins();
  void RunEnds();
  // Whether a stop key was pressed since the run began.
  bool StopPressed() const { return stopPressed_; }
  // Whether keys wait to be handed on.
  bool Holding() const { return !held_.empty(); }

  // Whether a hold takes the keys of a run that goes now: a computation within it leaves them.
  static bool RunHoldsKeys();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct HeldKey {
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> key;
  };

  // While a message box or a loop of another's has the input, the keys wait; they are looked at
  // again after this.
  static constexpr std::chrono::milliseconds kWaitForOthers{50};

  bool OthersTakeInput() const;
  void Hold(QObject* receiver, const QKeyEvent& key);
  void HandOnNext();
  void Release();

  std::function<bool()> othersLoop_;
  bool running_ = false;
  bool stopPressed_ = false;
  bool installed_ = false;
  const QEvent* handing_ = nullptr;  // the key handed on now, which passes
  std::deque<HeldKey> held_;
  QTimer handOn_;
};

class EscapeWatch final : public QObject {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kPumpInterval = std::chrono::milliseconds(100);

  // Input is taken at most every `interval`; `events` says what else the application may handle
  // meanwhile. Where `hold` is given, it takes the input: the other keys are held, not dropped.
  explicit EscapeWatch(Clock::duration interval = kPumpInterval,
                       QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents,
                       const KeyHold* hold = nullptr);
  ~EscapeWatch() override;
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;

  // Lets the application take input when the interval has passed since it last did; whether a
  // stop key was pressed since the watch began.
  bool Pressed();
  // Whether the next check lets the application take input.
  bool Due() const { return Clock::now() - lastPump_ >= wait_; }

  // Whether a watch lives now: a computation goes on.
  static bool Watching();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // After a look that took d, the next waits at least this many times d.
  static constexpr int kComputationShare = 9;

  Clock::duration interval_;
  Clock::duration wait_ = interval_;
  QEventLoop::ProcessEventsFlags events_;
  const KeyHold* hold_;
  Clock::time_point lastPump_;  // the first check looks at once
  bool pressed_ = false;
  bool pumping_ = false;  // the input that comes now is the watch's to take
};

}  // namespace kavolt::platform::ui
