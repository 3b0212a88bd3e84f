// Esc stops a long computation on the windows' thread, such as the editor's search, the fitter's
// run or a statement of the command window: while a watch lives, each check lets the application
// take the user's input, at most every tenth of a second; Esc (or Pause, or Ctrl+Break) is noted
// and all other input is dropped, so that no command runs in the middle of the computation. A
// message box that the computation shows meanwhile, or a loop of its own such as a pause in the
// editor, still takes its input.
#pragma once

#include <QEventLoop>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <vector>

namespace kavolt::platform::ui {

class EscapeWatch final : public QObject {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kPumpInterval = std::chrono::milliseconds(100);

  // What becomes of the other keys typed meanwhile: dropped, or handed on in their order once the
  // watch ends, as a console keeps what is typed ahead while a command runs.
  enum class TypedAhead { Dropped, Kept };

  // Input is taken at most every `interval`; `events` says what else the application may handle
  // meanwhile.
  explicit EscapeWatch(Clock::duration interval = kPumpInterval,
                       QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents,
                       TypedAhead typedAhead = TypedAhead::Dropped);
  ~EscapeWatch() override;
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;

  // Lets the application take input when the interval has passed since it last did; whether a
  // stop key was pressed since the watch began.
  bool Pressed();
  // Whether the next check lets the application take input.
  bool Due() const { return Clock::now() - lastPump_ >= wait_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct HeldKey {
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> key;
  };

  // After a look that took d, the next waits at least this many times d.
  static constexpr int kComputationShare = 9;

  Clock::duration interval_;
  Clock::duration wait_ = interval_;
  QEventLoop::ProcessEventsFlags events_;
  TypedAhead typedAhead_;
  Clock::time_point lastPump_;  // the first check looks at once
  bool pressed_ = false;
  bool pumping_ = false;  // the input that comes now is the watch's to take
  std::vector<HeldKey> held_;
};

}  // namespace kavolt::platform::ui
