#include "core/ui/documents.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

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
  ShowAsGrid(*this);
  setModel(&model_);
  setAccessibleName(document.Title());  // a screen reader names the table as its window
  setItemDelegate(new SteppingDelegate(*this));
  model_.TellRefusals(StatusLineOf(document));
  // A number too wide for its cell keeps its start and its exponent, with the mark of the cut
  // between them.
  setTextElideMode(Qt::ElideMiddle);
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

CKUMatrixView::CKUMatrixView(CKavoltDoc& document)
    : model_(static_cast<CKUMatrixDoc&>(document).GetMatrix()) {
  ShowAsGrid(*this);
  setModel(&model_);
  setAccessibleName(document.Title());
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
