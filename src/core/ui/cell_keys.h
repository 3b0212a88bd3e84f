// The keys that end a cell's entry and move on, as in every spreadsheet: Enter goes down, Tab to
// the right, and with Shift each goes back. They work alike while a cell is being edited, when
// they first commit what was typed, and while none is.
#pragma once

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

// The cell editor of a table whose entry keys move on: the editor commits and closes, and the
// current cell moves, so that the next value typed goes to the next cell.
class SteppingDelegate : public FittingDelegate {
 public:
  explicit SteppingDelegate(QTableView& view);

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  QTableView& view_;
};

}  // namespace kavolt::core::ui
