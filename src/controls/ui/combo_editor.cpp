#include "controls/ui/combo_editor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "controls/owner_draw.h"
#include "controls/ui/qt_canvas.h"
#include "platform/ui/qt_text.h"

namespace kavolt::controls::ui {

using platform::ui::ToQString;

namespace {

// Asks the editor's item to draw each entry of the list.
class EntryDelegate final : public QStyledItemDelegate {
 public:
  EntryDelegate(COwnerCombo& logic, const int& height, QObject* parent)
      : QStyledItemDelegate(parent), logic_(logic), height_(height) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QtCanvas canvas(*painter, option.palette);
    logic_.DrawItem(canvas, FromQRect(option.rect), index.row(),
                    (option.state & QStyle::State_Selected) != 0);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return height_ > 0 ? QSize(size.width(), height_) : size;
  }

 private:
  COwnerCombo& logic_;
  const int& height_;
};

}  // namespace

ComboEditor::ComboEditor(COwnerCombo& logic, const Rect& cell, QWidget* parent)
    : QComboBox(parent), logic_(logic), cellHeight_(cell.Height()) {
  setObjectName("cellEditor");
  setGeometry(ToQRect(cell));
  // A list of ten rows that scrolls, in every style, rather than a menu of all the entries.
  setStyleSheet("QComboBox { combobox-popup: 0; }");
  setMaxVisibleItems(COwnerDrawListProperty::kDropListRows);
  setItemDelegate(new EntryDelegate(logic_, entryHeight_, this));
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this] { logic_.OnSelChange(); });
  hide();
}

ComboEditor::~ComboEditor() = default;

void ComboEditor::SetItemHeight(int item, int height) {
  if (item >= 0) entryHeight_ = height;
}

void ComboEditor::ResizeOnTop(int width, int) {
  resize(width, cellHeight_);
  raise();
}

void ComboEditor::InsertString(int index, const std::string& text) {
  insertItem(index, ToQString(text));
  setCurrentIndex(-1);
}

void ComboEditor::SetFont(const FontDescription& description) {
  QFont shown = font();
  if (!description.faceName.empty()) shown.setFamily(ToQString(description.faceName));
  if (description.height != 0) shown.setPixelSize(std::abs(description.height));
  setFont(shown);
}

void ComboEditor::Show() { show(); }
void ComboEditor::Hide() { hide(); }
// The list opens at once, often while the button that opened it is still down. Qt closes a list
// on a release outside its entries unless the list itself took the press, so that release would
// end the edit with nothing chosen: it is held back, and the next click in the list chooses. Qt
// also ignores a release over an entry that comes soon after the list opened; the opening press
// dragged there chooses that entry at once, while a release where the press was is still a click.
void ComboEditor::ShowDropDown() {
  if (!watchingList_) {
    view()->window()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    watchingList_ = true;
  }
  awaitingOpeningRelease_ = true;
  openedAt_ = QCursor::pos();
  showPopup();
}

bool ComboEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab) return TakeMarkedEntryOnTab();
  }
  if (event->type() == QEvent::MouseButtonPress) awaitingOpeningRelease_ = false;
  if (event->type() == QEvent::MouseButtonRelease && awaitingOpeningRelease_) {
    awaitingOpeningRelease_ = false;
    const QPoint released = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const bool dragged =
        (released - openedAt_).manhattanLength() >= QApplication::startDragDistance();
    if (watched == view()->viewport() && dragged) ChooseEntryAt(released);
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

// The opening press dragged onto an entry chooses it when it is released there.
void ComboEditor::ChooseEntryAt(const QPoint& global) {
  const QPoint inList = view()->viewport()->mapFromGlobal(global);
  if (!view()->viewport()->rect().contains(inList)) return;
  const QModelIndex entry = view()->indexAt(inList);
  if (!entry.isValid()) return;
  setCurrentIndex(entry.row());
  hidePopup();
  emit activated(entry.row());
}
// Tab in the open list takes the entry marked there, as Enter does, and then moves on as Tab in
// the closed list does.
bool ComboEditor::TakeMarkedEntryOnTab() {
  const QModelIndex marked = view()->currentIndex();
  if (marked.isValid()) setCurrentIndex(marked.row());
  QComboBox::hidePopup();
  logic_.OnKeyDown(COwnerCombo::kTab);
  return true;
}

void ComboEditor::Focus() { setFocus(Qt::OtherFocusReason); }
int ComboEditor::CurrentSelection() const { return currentIndex(); }
void ComboEditor::SetCurrentSelection(int index) { setCurrentIndex(index); }

// Qt closes the list before it takes the choice over, so the close waits for the choice.
void ComboEditor::hidePopup() {
  QComboBox::hidePopup();
  QTimer::singleShot(0, this, [this] { logic_.OnComboCloseup(); });
}

bool ComboEditor::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int code = key == Qt::Key_Tab                              ? COwnerCombo::kTab
                     : key == Qt::Key_Return || key == Qt::Key_Enter ? COwnerCombo::kEnter
                                                                     : 0;
    if (code != 0 && logic_.OnKeyDown(code)) return true;
  }
  return QComboBox::event(event);
}

void ComboEditor::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (view() == nullptr || !view()->isVisible()) logic_.OnKillfocus();
}

// The selection field shows the chosen entry as the item draws it, and the item's own value until
// one is chosen.
void ComboEditor::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  QtCanvas canvas(painter, palette());
  logic_.DrawItem(canvas, FromQRect(field), currentIndex(), false);
}

}  // namespace kavolt::controls::ui
