// The output pane's window, and the command pane's: text that comes from outside the editor,
// appended at the end, which the user can select, copy and clear. A double click on a line
// "path(line)" of the output pane opens that place.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <functional>
#include <string_view>

#include "editor/commands.h"
#include "editor/find/find_in_files.h"

class QSplitter;

namespace kavolt::editor::ui {

class OutputText : public QPlainTextEdit {
 public:
  explicit OutputText(QWidget* parent = nullptr);

  // Adds at the end, in the current colour, and keeps the last line in sight.
  void Append(std::string_view text);
  // The colour of what is appended from now on.
  void SetColour(const QColor& colour) { colour_ = colour; }
  int VisibleLineCount() const;
  bool RunCommand(int id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QColor colour_ = Qt::black;
};

// The output pane's window: a double click on a hit opens its file at its line.
class OutputEdit final : public OutputText {
 public:
  using Jump = std::function<void(const JumpTarget&)>;
  OutputEdit(Jump jump, QWidget* parent = nullptr);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Jump jump_;
};

}  // namespace kavolt::editor::ui
