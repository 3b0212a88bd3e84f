#include "platform/ui/list_control.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyledItemDelegate>

#include "platform/forms/edit_rules.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"

namespace kavolt::platform::ui {
namespace {

// Rows are at least as high as the list's look asks, and as the font needs.
constexpr int kRowPadding = 4;
// Print units are hundredths of a millimetre, and the print font is 3.5 mm high.
constexpr double kPrintUnitsPerInch = 2540.0;
constexpr int kPrintFontHeight = 350;
constexpr int kCheckIndent = 10;
constexpr int kCheckSize = 13;
constexpr char kPrintDocument[] = "Printing...";

forms::EditKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return forms::EditKey::Enter;
    case Qt::Key_Escape:
      return forms::EditKey::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return forms::EditKey::Tab;
    default:
      return forms::EditKey::Other;
  }
}

}  // namespace

// The cells' texts and headings as Qt's views read them. Tick boxes show no text.
class ListControl::TableModel : public QAbstractTableModel {
 public:
  explicit TableModel(const forms::ListModel& list) : list_(list) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : list_.RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : list_.ColumnCount();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const forms::ListColumn* column = list_.Column(index.column());
    if (column == nullptr || column->IsCheckBox()) return {};
    return ToQString(list_.CellText(index.row(), index.column()));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const forms::ListColumn* column = list_.Column(section);
    return column == nullptr ? QVariant() : ToQString(column->title);
  }

  void Reset() {
    beginResetModel();
    endResetModel();
  }
  void CellChanged(int row, int column) {
    emit dataChanged(index(row, column), index(row, column));
  }

 private:
  const forms::ListModel& list_;
};

// Draws a tick box cell as its box, 10 pixels from the cell's left edge and centred in height.
class ListControl::CellPainter : public QStyledItemDelegate {
 public:
  CellPainter(forms::ListModel& list, QWidget& view)
      : QStyledItemDelegate(&view), list_(list), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    cell.state &= ~QStyle::State_Selected;
    const QPalette& palette = option.palette;
    QColor background = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    switch (forms::ChooseRowColours(list_.look, selected, view_.hasFocus())) {
      case forms::RowColours::Normal:
        break;
      case forms::RowColours::Greyed:
        background = palette.color(QPalette::Window);
        text = palette.color(QPalette::Disabled, QPalette::Text);
        break;
      case forms::RowColours::Highlighted:
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
        break;
    }
    painter->fillRect(option.rect, background);
    cell.palette.setColor(QPalette::Text, text);
    if (index.column() == 0) cell.rect.setLeft(cell.rect.left() + forms::RowIndent(list_.look));
    QStyledItemDelegate::paint(painter, cell, index);

    const forms::ListColumn* column = list_.Column(index.column());
    if (column == nullptr || !column->IsCheckBox()) return;
    QStyleOptionButton box;
    const QRect& area = cell.rect;
    const int offset = std::max((area.height() - kCheckSize) / 2, 0);
    const int left = area.left() + kCheckIndent;
    box.rect = QRect(left, area.top() + offset + 1, std::min(kCheckSize, area.right() + 1 - left),
                     kCheckSize);
    box.state =
        QStyle::State_Enabled |
        (list_.IsChecked(index.row(), index.column()) ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
  }

 private:
  forms::ListModel& list_;
  QWidget& view_;
};

// The editor in a cell: Enter and Escape end the edit and keep the text, and so does the loss of
// focus; Tab moves the focus on.
class ListControl::EditBox : public QLineEdit {
 public:
  explicit EditBox(ListControl& list) : QLineEdit(list.viewport()), list_(list) {
    setObjectName(ControlName(forms::kListEditorId));
    setFrame(true);
    HoldAnyLength(*this);
  }

  bool closing = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    switch (forms::ActionForKey(KeyOf(event->key()), true, shift)) {
      case forms::EditKeyAction::Commit:
        list_.TakeEditorText();
        if (event->key() == Qt::Key_Escape) {
          list_.list_.OnEditorEscape();
        } else {
          list_.list_.OnEditorEnter();
        }
        list_.SyncEditor();
        return;
      case forms::EditKeyAction::FocusNext:
      case forms::EditKeyAction::FocusPrevious:
        list_.focusNextPrevChild(!shift);
        return;
      case forms::EditKeyAction::Default:
        break;
    }
    QLineEdit::keyPressEvent(event);
  }

  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (closing) return;
    list_.TakeEditorText();
    list_.list_.EndEdit();
    list_.SyncEditor();
  }

 private:
  ListControl& list_;
};

ListControl::ListControl(QWidget* parent)
    : QTableView(parent), table_(std::make_unique<TableModel>(list_)) {
  setModel(table_.get());
  setItemDelegate(new CellPainter(list_, *this));
  setMouseTracking(true);
  setSelectionBehavior(SelectRows);
  setEditTriggers(NoEditTriggers);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  setShowGrid(false);
  setSortingEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(
      std::max(forms::RowHeight(list_.look), fontMetrics().height() + kRowPadding));
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  SetMultipleSelection(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { OnHeaderClicked(column); });
  list_.OnCellChanged([this](int row, int column, std::string_view text) {
    table_->CellChanged(row, column);
    if (cellChanged_) cellChanged_(row, column, text);
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SelectionToModel(); });
}

ListControl::~ListControl() {
  std::vector<int> widths;
  for (int c = 0; c < list_.ColumnCount(); ++c) widths.push_back(columnWidth(c));
  list_.KeepWidths(widths);
}

void ListControl::Refresh() {
  table_->Reset();
  for (int c = 0; c < list_.ColumnCount(); ++c) setColumnWidth(c, list_.Column(c)->width);
  SelectionToView();
}

void ListControl::SetMultipleSelection(bool allowed) {
  list_.SetMultipleSelection(allowed);
  setSelectionMode(allowed ? ExtendedSelection : SingleSelection);
}

void ListControl::SelectionToModel() {
  for (int r = 0; r < list_.RowCount(); ++r) {
    list_.SetSelected(r, selectionModel()->isRowSelected(r, QModelIndex()));
  }
}

void ListControl::SelectionToView() {
  const QSignalBlocker blocker(selectionModel());
  selectionModel()->clearSelection();
  for (const int row : list_.SelectedRows()) {
    selectionModel()->select(table_->index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

void ListControl::TakeEditorText() {
  if (editor_ != nullptr) list_.SetEditorText(ToUtf8(editor_->text()));
}

// Opens or closes the editor window to match the model's edit.
void ListControl::SyncEditor() {
  if (editor_ != nullptr && !list_.Editing()) {
    auto* editor = static_cast<EditBox*>(editor_);
    editor->closing = true;
    editor_ = nullptr;
    editor->hide();
    editor->deleteLater();
    setFocus();
  }
  if (editor_ == nullptr && list_.Editing()) OpenEditor();
}

void ListControl::OpenEditor() {
  const forms::CellEdit& edit = *list_.Editing();
  auto* editor = new EditBox(*this);
  editor_ = editor;
  editor->setGeometry(visualRect(table_->index(edit.row, edit.column)));
  editor->setText(ToQString(edit.text));
  editor->selectAll();
  editor->setEnabled(edit.enabled);
  editor->show();
  editor->setFocus();
}

void ListControl::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  TakeEditorText();
  if (!index.isValid()) {
    list_.PressOutside();
    SyncEditor();
    return;
  }
  list_.ClickCell(index.row(), index.column());
  // A click selects where it lands and never scrolls, so the cells beside it, a row's name
  // among them, stay where the person saw them. The view would otherwise bring a cut cell into
  // full sight once the double-click time has passed, moving the columns under the pointer.
  const bool autoScroll = hasAutoScroll();
  setAutoScroll(false);
  QTableView::mousePressEvent(event);
  setAutoScroll(autoScroll);
  SelectionToModel();
  const forms::ListColumn* column = list_.Column(index.column());
  if (column != nullptr && !column->IsCheckBox()) {
    TakeEditorText();
    list_.BeginCellEdit(index.row(), index.column());
  }
  SyncEditor();
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  TakeEditorText();
  if (list_.DoubleClick(index.row(), index.column())) {
    QTableView::mouseDoubleClickEvent(event);
  } else {
    OnCellDoubleClick(index.row(), index.column());
  }
  SyncEditor();
}

// Over a cell that can be edited, the cursor says so.
void ListControl::mouseMoveEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  const forms::ListColumn* column = index.isValid() ? list_.Column(index.column()) : nullptr;
  viewport()->setCursor(column != nullptr && column->HasEditor() ? Qt::IBeamCursor
                                                                 : Qt::ArrowCursor);
  OnMouseMoveHook(event->position().toPoint());
  QTableView::mouseMoveEvent(event);
}

void ListControl::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (!list_.Editing()) return;
  TakeEditorText();
  list_.OnScroll();
  SyncEditor();
}

// The typed text is dropped, and the rows are sorted by that column.
void ListControl::OnHeaderClicked(int column) {
  list_.OnHeaderClick(column);
  SyncEditor();
  table_->Reset();
  SelectionToView();
}

bool ListControl::PrintTo(QPrinter& printer, int x, int y, bool proportional) {
  printer.setDocName(kPrintDocument);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double scale = printer.resolution() / kPrintUnitsPerInch;
  painter.scale(scale, scale);
  QFont font(QStringLiteral("monospace"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(kPrintFontHeight);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QRectF page = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  const forms::PrintMetrics layoutMetrics{.pageWidth = static_cast<int>(page.width() * 100),
                                          .pageHeight = static_cast<int>(page.height() * 100),
                                          .x = x,
                                          .y = y,
                                          .lineHeight = metrics.height(),
                                          .charWidth = metrics.averageCharWidth(),
                                          .proportional = proportional};
  const forms::PrintLayout layout = forms::LayOutPrint(list_, layoutMetrics);
  const int lineHeight = std::max(static_cast<int>(layoutMetrics.lineHeight * layout.scale), 1);
  if (layout.scale < 1) {
    font.setPixelSize(std::max(static_cast<int>(kPrintFontHeight * layout.scale), 1));
    painter.setFont(font);
  }

  const auto printLine = [&](int line, auto textOf) {
    const int baseline = y + line * lineHeight;
    for (int c = 0; c < list_.ColumnCount(); ++c) {
      painter.drawText(QPoint(layout.columnLeft[static_cast<std::size_t>(c)], baseline),
                       ToQString(textOf(c)));
    }
  };
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    if (p > 0 && !printer.newPage()) return false;
    printLine(1, [&](int c) { return std::string_view(list_.Column(c)->title); });
    int line = 2;
    for (const int row : layout.pages[p]) {
      printLine(line++, [&](int c) { return list_.CellText(row, c); });
    }
  }
  return painter.end();
}

bool ListControl::Print(int x, int y, bool showDialog, bool proportional) {
  QPrinter printer(QPrinter::HighResolution);
  if (showDialog) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return false;
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    return false;
  }
  return PrintTo(printer, x, y, proportional);
}

}  // namespace kavolt::platform::ui
