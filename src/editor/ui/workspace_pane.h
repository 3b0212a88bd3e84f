// The workspace pane's tree: the core's workspace at the root, its folders and their files. Its
// commands go to the elements first; what they leave is done here: adding files to a folder,
// removing and opening files, showing paths or names, and dragging a file to another folder.
#pragma once

#include <QPointer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "abi/workspace.h"
#include "editor/debug/workspace_commands.h"

class QAction;

namespace kavolt::editor::ui {

// The files that the user picked, and whether the file dialog's box was ticked: to open files
// added to the workspace as well, or to add opened files to the workspace.
struct ChosenFiles {
  std::vector<std::filesystem::path> files;
  bool boxTicked = false;
};

class WorkspaceTree final : public QTreeWidget {
 public:
  struct Context {
    // While the core is busy or a run is paused, Delete removes nothing.
    std::function<bool()> blocked;
    std::function<bool(const std::filesystem::path& file)> open;
    std::function<ChosenFiles()> chooseFiles;
  };
  explicit WorkspaceTree(Context context, QWidget* parent = nullptr);

  // The whole tree again, from the core's workspace.
  void Fill();
  // Over the selected items, or the root; false when no item took part.
  bool RunCommand(int id);
  // False when the elements leave the command to others.
  bool UpdateCommand(int id, QAction& action);
  void Rebuild(int depth);

  QTreeWidgetItem* ItemOf(const std::filesystem::path& file) const;
  // The folder of the current item, or 0.
  abi::ElementHandle SelectedFolder() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const abi::WorkspaceTable* Table() const;
  void Insert(abi::ElementHandle element, QTreeWidgetItem* parent);
  void InsertChildren(abi::ElementHandle element, QTreeWidgetItem* item);
  void SetFileText(QTreeWidgetItem* item) const;
  void ShowFile(QTreeWidgetItem* item, bool path) const;
  void RefreshItem(QTreeWidgetItem* item);
  QList<QTreeWidgetItem*> ActingSelection() const;
  std::vector<QTreeWidgetItem*> Collected() const;
  int ToggleArgument(const std::vector<QTreeWidgetItem*>& items, int id) const;
  void DefaultCommand(QTreeWidgetItem* item, int id, int argument);
  void AddFiles(QTreeWidgetItem* folder);
  void Remove(QTreeWidgetItem* file);
  void ShowPaths(QTreeWidgetItem* folder, bool paths);
  void Open(QTreeWidgetItem* file);
  bool IsDropTarget(QTreeWidgetItem* target) const;
  void Drop(QTreeWidgetItem* target);
  void EndDrag();

  Context context_;
  QTreeWidgetItem* pressed_ = nullptr;
  QPoint pressPoint_;
  QTreeWidgetItem* dragged_ = nullptr;
  QTreeWidgetItem* dropTarget_ = nullptr;
  std::vector<QPersistentModelIndex> lastSelection_;  // what the focus took away
};

}  // namespace kavolt::editor::ui
