#include "core/ui/documents.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <algorithm>

#include "core/core.h"
#include "core/project/dataset.h"
#include "core/project/project.h"
#include "core/ui/app.h"
#include "core/ui/cell_keys.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {
namespace {

// Rows keep one height and columns one width, so that a view never measures every cell. Set before
// the model, since each change of them visits every row there is.
void ShowAsGrid(QTableView& view) {
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
  view.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view.horizontalHeader()->setDefaultSectionSize(8 * view.fontMetrics().horizontalAdvance(u'0') +
                                                 16);
  view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view.setWordWrap(false);
}

// A refused cell is told in the main window's status line, with the usual sound.
RefusalSink StatusLineOf(const CKavoltDoc& document) {
  return [&app = document.App()](const std::string& reason) {
    if (CMainFrame* frame = app.MainFrame()) frame->ShowStatus(reason);
    QApplication::beep();
  };
}

}  // namespace

QString CKavoltDoc::Title() const {
  return window_ ? platform::ui::ToQString(window_->Name()) : QString();
}

void CKavoltDoc::UpdateAllViews() {
  if (view_ != nullptr) view_->OnUpdate();
}

CKUWksView::CKUWksView(CKavoltDoc& document)
    : document_(static_cast<CKUWksDoc&>(document)), model_(document_.Sheet()) {
  InstallSheetAccessibility();
  ShowAsGrid(*this);
  setModel(&model_);
  setAccessibleName(document.Title());  // a screen reader names the table as its window
  setItemDelegate(new SteppingDelegate(*this));
  model_.TellRefusals(StatusLineOf(document));
  // Typing into a cell replaces what it holds, as in every spreadsheet.
  setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { KeepSelection(); });
  document.AddView(*this);
}

// The table's own copy would take the current cell alone; the key does what Edit > Copy does.
void CKUWksView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) return CopySelection();
  if (const std::optional<CellStep> step = StepOf(*event)) return StepCurrentCell(*this, *step);
  QTableView::keyPressEvent(event);
}

void CKUWksView::CopySelection() const {
  const Worksheet& sheet = document_.Sheet();
  const auto& selection = sheet.selection;
  std::string text;
  for (int row = selection.firstRow; row > 0 && row <= selection.lastRow; ++row) {
    for (int column = selection.firstColumn; column <= selection.lastColumn; ++column) {
      if (column > selection.firstColumn) text += '\t';
      if (const Dataset* data = sheet.DataAt(column)) text += data->Text(row - 1);
    }
    text += '\n';
  }
  QApplication::clipboard()->setText(platform::ui::ToQString(text));
}

// The worksheet keeps its selection, counted from 1, for the commands that work on it.
void CKUWksView::KeepSelection() {
  Worksheet::Selection selection;
  const QItemSelection selected = selectionModel()->selection();
  if (!selected.isEmpty()) {
    const QItemSelectionRange& range = selected.first();
    selection = {.firstColumn = range.left() + 1,
                 .lastColumn = range.right() + 1,
                 .firstRow = range.top() + 1,
                 .lastRow = range.bottom() + 1};
  }
  document_.Sheet().selection = selection;
}

// What shows is what a screen reader has been told of, as it reads the cells that it sees.
void CKUWksView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  heard_ = Shown();
}

void CKUWksView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
  QTableView::dataChanged(topLeft, bottomRight, roles);
  AnnounceChanges();
}

CKUWksView::Heard CKUWksView::Shown() const {
  Heard shown;
  const QRect area = viewport()->rect();
  const int firstRow = std::max(rowAt(area.top()), 0);
  const int firstColumn = std::max(columnAt(area.left()), 0);
  int lastRow = rowAt(area.bottom());
  int lastColumn = columnAt(area.right());
  if (lastRow < 0) lastRow = model_.rowCount() - 1;
  if (lastColumn < 0) lastColumn = model_.columnCount() - 1;
  shown.firstRow = firstRow;
  shown.firstColumn = firstColumn;
  shown.columns = std::max(lastColumn - firstColumn + 1, 0);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      shown.names.push_back(
          model_.data(model_.index(row, column), Qt::AccessibleTextRole).toString());
    }
  }
  return shown;
}

// A screen reader keeps what it read of a cell until the cell tells it of a change: each changed
// cell says that its name, which holds its value, is new.
void CKUWksView::AnnounceChanges() {
  if (!QAccessible::isActive() || heard_.columns == 0) return;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
  QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
  if (cells == nullptr) return;
  const Heard now = Shown();
  if (now.firstRow != heard_.firstRow || now.firstColumn != heard_.firstColumn ||
      now.columns != heard_.columns) {
    return;  // scrolled since: the cells that show are read anew as they are drawn
  }
  for (std::size_t i = 0; i < now.names.size() && i < heard_.names.size(); ++i) {
    if (now.names[i] == heard_.names[i]) continue;
    const int row = now.firstRow + static_cast<int>(i) / now.columns;
    const int column = now.firstColumn + static_cast<int>(i) % now.columns;
    if (QAccessibleInterface* cell = cells->cellAt(row, column)) {
      QAccessibleEvent changed(cell, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }
  heard_ = now;
}

CKUMatrixView::CKUMatrixView(CKavoltDoc& document)
    : model_(static_cast<CKUMatrixDoc&>(document).GetMatrix()) {
  ShowAsGrid(*this);
  setModel(&model_);
  setAccessibleName(document.Title());
  setItemDelegate(new FittingDelegate(this));
  model_.TellRefusals(StatusLineOf(document));
  document.AddView(*this);
}

CKUGraphView::CKUGraphView(CKavoltDoc& document)
    : GraphView(static_cast<CKUGraphDoc&>(document).GetGraph(),
                document.App().GetCore().Datasets()) {
  setAccessibleName(document.Title() + QStringLiteral(" picture"));
  document.AddView(*this);
}

CKUNotesView::CKUNotesView(CKavoltDoc& document) {
  auto& notes = static_cast<CKUNotesDoc&>(document);
  setPlainText(platform::ui::ToQString(notes.text));
  connect(this, &QPlainTextEdit::textChanged, this,
          [this, &notes] { notes.text = platform::ui::ToUtf8(toPlainText()); });
  document.AddView(*this);
}

}  // namespace kavolt::core::ui
