// The panes of a paused run: the call stack, the variables of the chosen frame and the watch
// expressions; and the value tips over the paused source. They read the core's debugger state.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "editor/debug/value_tree.h"

class QListWidget;

namespace kavolt::editor {
class EditorApp;
class RunController;
}  // namespace kavolt::editor

namespace kavolt::editor::ui {

class MainWindow;

// A two-column tree of values whose name column keeps its share of the width, as the user left it.
class ValueTreeWidget : public QTreeWidget {
 public:
  explicit ValueTreeWidget(QWidget* parent);
  void Show(const std::vector<ValueRow>& rows);
  // The rows at the top, as the collection of watch entries and the expanded states read them.
  std::vector<ValueRow> TopRows() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowValuesWhole();
  double ratio_ = 0.5;
  bool sizing_ = false;
};

class DebugPanes final : public QObject {
 public:
  // The window's panes, made on first use.
  static DebugPanes& Of(MainWindow& window, EditorApp& app);

  // As a run pauses: the panes are shown and filled from the innermost frame.
  void Paused();
  // As it goes on: the call stack is emptied, the last values stay.
  void Resumed();
  // The variables and watch panes for a frame (0 the innermost).
  void Refresh(int frame);

  // The debugging commands beside the run control's steps: the debugger's switch, run the
  // section at the caret, run the selection, run a text file as a script, remove all breakpoints.
  static bool IsCommand(int id);
  bool RunCommand(int id);
  void UpdateCommands();
  void SetController(RunController* controller) { controller_ = controller; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DebugPanes(MainWindow& window, EditorApp& app);
  void MakeWidgets();
  void FillCallStack();
  bool RunSectionAtCaret();
  bool RunSelection();
  bool RunAsScript();
  bool RunRequest(std::string_view section, std::string_view path);
  void RefreshWatch(int frame);
  bool ScriptViewActive() const;
  bool ShowValueTip(QWidget& viewport, QEvent& event);
  // Opens the editor of a watch row's expression; false where the row takes none.
  bool EditWatch(QTreeWidgetItem* item);
  bool WatchKey(QKeyEvent& key);
  void WatchEdited(QTreeWidgetItem* item);

  MainWindow& window_;
  EditorApp& app_;
  QPointer<QListWidget> callStack_;
  QPointer<ValueTreeWidget> variables_;
  QPointer<ValueTreeWidget> watch_;
  std::vector<std::string> watchEntries_;
  RunController* controller_ = nullptr;
  int frame_ = 0;
  bool filling_ = false;
};

}  // namespace kavolt::editor::ui
