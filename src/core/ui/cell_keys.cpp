#include "core/ui/cell_keys.h"

#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

namespace kavolt::core::ui {

std::optional<CellStep> StepOf(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  const bool back = modifiers == Qt::ShiftModifier;
  if (modifiers != Qt::NoModifier && !back) return std::nullopt;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return CellStep{.rows = back ? -1 : 1};
    case Qt::Key_Tab:
      return CellStep{.columns = back ? -1 : 1};
    case Qt::Key_Backtab:  // Shift+Tab, as the keyboard reports it
      return CellStep{.columns = -1};
    default:
      return std::nullopt;
  }
}

void StepCurrentCell(QTableView& view, CellStep step) {
  const QAbstractItemModel* model = view.model();
  if (model == nullptr || model->rowCount() == 0 || model->columnCount() == 0) return;
  const QModelIndex current = view.currentIndex();
  const int row = std::clamp(std::max(current.row(), 0) + step.rows, 0, model->rowCount() - 1);
  const int column =
      std::clamp(std::max(current.column(), 0) + step.columns, 0, model->columnCount() - 1);
  view.setCurrentIndex(model->index(row, column));
}

SteppingDelegate::SteppingDelegate(QTableView& view) : FittingDelegate(&view), view_(view) {}

QWidget* SteppingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* editor = FittingDelegate::createEditor(parent, option, index);
  if (editor != nullptr) editor->setAccessibleName(index.data(kCellPlaceRole).toString());
  editor_ = editor;
  return editor;
}

void SteppingDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  if (editor == editor_) editor_ = nullptr;
  FittingDelegate::destroyEditor(editor, index);
}

bool SteppingDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor == nullptr || event->type() != QEvent::KeyPress) {
    return FittingDelegate::eventFilter(object, event);
  }
  const std::optional<CellStep> step = StepOf(*static_cast<QKeyEvent*>(event));
  if (!step) return FittingDelegate::eventFilter(object, event);
  emit commitData(editor);
  emit closeEditor(editor, NoHint);
  StepCurrentCell(view_, *step);
  return true;
}

}  // namespace kavolt::core::ui
