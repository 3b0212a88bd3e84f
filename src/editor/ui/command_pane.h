// The command pane: a line typed in the upper window is run by the core, and what the core prints
// meanwhile shows in the lower one, after an echo of the line in red.
#pragma once

#include <QPlainTextEdit>
#include <QSplitter>
#include <functional>
#include <string>

#include "editor/ui/output_pane.h"

namespace kavolt::editor::ui {

class CommandEdit final : public QPlainTextEdit {
 public:
  // `paused` answers whether a run waits in the editor; `busy` sets or clears the busy mark.
  CommandEdit(OutputText& output, std::function<bool()> paused, std::function<void(bool)> busy,
              QWidget* parent = nullptr);

  // Runs the selection, or the line of the caret, as Enter does.
  void RunCurrent();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string TextToRun() const;
  void EndWithLineEnd();
  void Execute(const std::string& text);

  OutputText& output_;
  std::function<bool()> paused_;
  std::function<void(bool)> busy_;
  int executed_ = 0;
};

class CommandPane final : public QSplitter {
 public:
  CommandPane(std::function<bool()> paused, std::function<void(bool)> busy,
              QWidget* parent = nullptr);
  CommandEdit& Edit() { return *edit_; }
  OutputText& Output() { return *output_; }

 private:
  OutputText* output_;
  CommandEdit* edit_;
};

}  // namespace kavolt::editor::ui
