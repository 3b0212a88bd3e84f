// The keys that end a cell's entry and move on, as in every spreadsheet: Enter goes down, Tab to
// the right, and with Shift each goes back. They work alike while a cell is being edited, when
// they first commit what was typed, and while none is.
#pragma once

#include <QPointer>
#include <optional>

#include "core/ui/fitted_number.h"

class QKeyEvent;
class QTableView;

namespace kavolt::core::ui {

struct CellStep {
  int rows = 0;
  int columns = 0;
};

// The step that a key asks for; none for a key that is no such step.
std::optional<CellStep> StepOf(const QKeyEvent& key);

// Moves the table's current cell by the step, staying inside the table.
void StepCurrentCell(QTableView& view, CellStep step);

// The role under which a table's model says where a cell stands ("A(X) row 1"), the name by which
// a screen reader calls the cell's open editor.
inline constexpr int kCellPlaceRole = Qt::UserRole + 2;

// The cell editor of a table whose entry keys move on: the editor commits and closes, and the
// current cell moves, so that the next value typed goes to the next cell.
class SteppingDelegate : public FittingDelegate {
 public:
  explicit SteppingDelegate(QTableView& view);

  // The editor of the cell being edited, if one is open.
  QWidget* OpenEditor() const { return editor_; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  QTableView& view_;
  mutable QPointer<QWidget> editor_;
};

}  // namespace kavolt::core::ui
