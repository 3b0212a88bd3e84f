// Esc stops a long computation on the windows' thread, such as the editor's search or the fitter's
// run: while a watch lives, each check lets the application take the user's input, at most every
// tenth of a second; Esc is noted and all other input is dropped, so that no command runs in the
// middle of the computation. A message box that the computation shows meanwhile still takes its
// answer.
#pragma once

#include <QObject>
#include <chrono>

namespace kavolt::platform::ui {

class EscapeWatch final : public QObject {
 public:
  EscapeWatch();
  ~EscapeWatch() override;
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;

  // Lets the application take input when a tenth of a second has passed since it last did;
  // whether Esc was pressed since the watch began.
  bool Pressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastPump_;  // the first check looks at once
  bool pressed_ = false;
};

}  // namespace kavolt::platform::ui
