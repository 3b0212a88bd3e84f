// The report list of the dialogs: a table view over a ListModel that edits a cell in place,
// toggles tick boxes, sorts when a heading is clicked and prints its rows.
#pragma once

#include <QTableView>
#include <memory>
#include <string>

#include "platform/forms/list_model.h"

class QLineEdit;
class QPrinter;

namespace kavolt::platform::ui {

class ListControl : public QTableView {
 public:
  explicit ListControl(QWidget* parent = nullptr);
  ~ListControl() override;

  forms::ListModel& Model() { return list_; }
  const forms::ListModel& Model() const { return list_; }

  // Shows what the model holds after it was changed directly.
  void Refresh();

  // Single selection, or several rows with Ctrl and Shift.
  void SetMultipleSelection(bool allowed);

  // Told after a cell's text was changed through the list, as when a tick box is clicked.
  void OnCellChanged(forms::ListModel::CellChanged listener) { cellChanged_ = std::move(listener); }

  // The editor of the cell being edited, while there is one.
  QLineEdit* Editor() const { return editor_; }

  // Prints the selected rows, or all, in a fixed-pitch font 3.5 mm high. The margins are in
  // hundredths of a millimetre; with `proportional` the columns share the page's width. False when
  // nothing could be printed.
  bool PrintTo(QPrinter& printer, int x, int y, bool proportional);
  // Through the print dialog when asked, else on the default printer.
  bool Print(int x, int y, bool showDialog, bool proportional);

 protected:
  // For derived lists: a double-click that began no edit, and every move of the mouse.
  virtual void OnCellDoubleClick(int /*row*/, int /*column*/) {}
  virtual void OnMouseMoveHook(QPoint /*position*/) {}

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  class TableModel;
  class CellPainter;
  class EditBox;

  void OnHeaderClicked(int column);
  void OpenEditor();
  void SyncEditor();
  void TakeEditorText();
  void SelectionToModel();
  void SelectionToView();

  forms::ListModel list_;
  std::unique_ptr<TableModel> table_;
  QLineEdit* editor_ = nullptr;
  forms::ListModel::CellChanged cellChanged_;
};

}  // namespace kavolt::platform::ui
