// The command window: Scrivel statements typed one line at a time, and the results log.
#pragma once

#include <QWidget>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/escape_watch.h"

class QLineEdit;
class QPlainTextEdit;

namespace kavolt::core {
class Core;
}

namespace kavolt::core::ui {

class CommandWindow : public QWidget {
 public:
  // `log` is the stream that the core prints its results to.
  CommandWindow(Core& core, std::ostringstream& log, QWidget* parent = nullptr);

  // Runs a script as if typed; its results and its error, if any, go to the log. `name` is
  // what an error's place names. False when a statement failed.
  bool Run(std::string_view script, std::string name);
  bool RunFile(const std::string& path);

  // Called after every run, when scripts may have made or changed windows.
  void SetAfterRun(std::function<void()> afterRun) { afterRun_ = std::move(afterRun); }
  // Called with true as a run begins and with false as it ends, to say that it runs.
  void SetRunShown(std::function<void(bool running)> shown) { runShown_ = std::move(shown); }

  // Whether a statement or script runs now.
  bool Running() const { return running_; }

  // Puts the keyboard in the Statement line.
  void FocusStatement();

  QString Log() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunTyped();
  void KeepFocus();
  void GuardFocus(QObject* watched, const QEvent& event);
  void Append(std::string_view text);
  void TakeResults();
  void Recall(int step);
  void RunWatched(std::string_view script, std::string name);

  Core& core_;
  bool keepingFocus_ = false;
  std::ostringstream& log_;
  QPlainTextEdit* results_;
  QLineEdit* input_;
  std::vector<std::string> history_;
  std::size_t recalled_ = 0;
  std::function<void()> afterRun_;
  std::function<void(bool)> runShown_;
  bool running_ = false;
  // What is typed while a statement runs, for when it has ended.
  platform::ui::KeyHold typedAhead_;
};

}  // namespace kavolt::core::ui
