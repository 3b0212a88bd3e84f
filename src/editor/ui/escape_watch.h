// Esc stops a long search of the editor: while a watch lives, each break check lets the window
// take the user's keys, at most every tenth of a second, and all other input waits.
#pragma once

#include <QObject>
#include <chrono>

namespace kavolt::editor::ui {

class EscapeWatch final : public QObject {
 public:
  EscapeWatch();
  ~EscapeWatch() override;
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;

  // Whether Esc was pressed since the watch began.
  bool Pressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastPump_;  // the first check looks at once
  bool pressed_ = false;
};

}  // namespace kavolt::editor::ui
