#include "core/ui/property_grid.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <cmath>

#include "controls/array_items.h"
#include "controls/color_items.h"
#include "controls/color_menu.h"
#include "controls/image_items.h"
#include "controls/list_items.h"
#include "controls/text_items.h"
#include "controls/ui/combo_editor.h"
#include "controls/ui/qt_canvas.h"
#include "controls/ui/qt_dialogs.h"
#include "coreutil/number_text.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/typing_combo.h"

namespace kavolt::core::ui {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

using controls::CEditableProperty;
using controls::CProperty;
using controls::GridMessage;

namespace {

constexpr int kRowPadding = 6;
constexpr int kMinimumLabelWidth = 110;
constexpr int kEditorId = 1000;
constexpr int kGridWidth = 420;

CEditableProperty* Editable(CProperty* item) { return dynamic_cast<CEditableProperty*>(item); }

// A choice shows its entry; the other items their display text or their value text. An item that
// is edited elsewhere and draws nothing has no text to show: its value text is its storage form.
std::string ShownValue(const CProperty& item) {
  std::string text;
  const controls::enEditType type = item.GetEditType(nullptr);
  if (type == controls::kEditChoice && item.GetItem(text, -1)) return text;
  if (item.GetDisplayValue(text)) return text;
  if (type == controls::kEditNotInPlace) return {};
  item.GetValue(text);
  return text;
}

// The entries of a list string "a|b|c" or "|a|b".
QStringList ListEntries(const char* list) {
  QStringList entries = ToQString(platform::ViewOf(list)).split('|');
  if (!entries.isEmpty() && entries.front().isEmpty()) entries.removeFirst();
  return entries;
}

// A list item names its entries itself, so that an entry holding the separator stays one.
QStringList ChoiceEntries(CEditableProperty& item) {
  const auto* list = dynamic_cast<const controls::CListProperty*>(&item);
  if (list == nullptr) return ListEntries(item.GetComboString());
  QStringList entries;
  std::string entry;
  for (unsigned i = 0; i < list->GetSize(); ++i) {
    if (list->GetItem(entry, static_cast<int>(i))) entries << ToQString(entry);
  }
  return entries;
}

// An item's mask is the pattern, then further fields after ";", the last one the placeholder of
// positions not yet typed.
QString InputMask(const CEditableProperty& item) {
  std::string mask;
  if (item.GetEditMask(mask) == 0 || mask.empty()) return {};
  const std::size_t pattern = mask.find(';');
  const std::size_t placeholder = mask.rfind(';');
  if (pattern == std::string::npos) return ToQString(mask);
  return ToQString(mask.substr(0, pattern) + mask.substr(placeholder));
}

// Entries of a list, one after another as a person reads them.
std::string Joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + entry;
  return text;
}

// What an array item draws, in words: its characters as they stand, its colours by their names,
// its pictures by their numbers.
std::optional<std::string> ArrayText(const CProperty& item) {
  const auto* array = dynamic_cast<const controls::CIntArrayProperty*>(&item);
  if (array == nullptr) return std::nullopt;
  std::vector<std::int32_t> values;
  array->GetValue(values);
  std::vector<std::string> entries;
  if (dynamic_cast<const controls::CCharacterArrayProperty*>(&item) != nullptr) {
    std::string text;
    for (const std::int32_t value : values) {
      text += controls::CStrCharacterListProperty::CharacterText(
          (value & 0xFF) + controls::CStrCharacterListProperty::kFirstCode);
    }
    return text;
  }
  if (dynamic_cast<const controls::CColorArrayProperty*>(&item) != nullptr) {
    for (const std::int32_t value : values) {
      entries.push_back(controls::PaletteName(value).value_or(std::to_string(value)));
    }
    return Joined(entries);
  }
  if (dynamic_cast<const controls::CImageArrayProperty*>(&item) != nullptr) {
    for (const std::int32_t value : values) entries.push_back(std::to_string(value + 1));
    return entries.empty() ? std::string() : "pictures " + Joined(entries);
  }
  return std::nullopt;
}

// Why a Number row refuses a typed text: beyond the range of doubles, or no number at all.
std::optional<std::string> NumberRefusal(const CProperty& item, const std::string& typed) {
  if (dynamic_cast<const controls::CDoubleProperty*>(&item) == nullptr) return std::nullopt;
  if (const auto beyond = coreutil::BeyondDoubles(typed)) return beyond;
  return "\"" + std::string(platform::Trim(typed)) + "\" is no number.";
}

}  // namespace

PropertyGrid::PropertyGrid(QWidget* parent) : QWidget(parent) {
  controls::ui::InstallQtDialogs();
  InstallGridAccessibility();
  setObjectName("propertyGrid");
  setAccessibleName("Property grid");
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

// Each editor goes before its item, so that no editor is left with an item that is gone.
PropertyGrid::~PropertyGrid() {
  if (editRow_ >= 0) EndEdit(false);  // a grid that goes takes the keyboard no more
  rows_.clear();
}

int PropertyGrid::AddRow(std::string label, CProperty* item) {
  rows_.push_back({std::move(label), std::unique_ptr<CProperty>(item)});
  updateGeometry();
  update();
  return RowCount() - 1;
}

void PropertyGrid::RemoveRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  if (row == editRow_) CloseEditor(false);
  if (editRow_ > row) --editRow_;
  rows_.erase(rows_.begin() + row);
  update();
}

int PropertyGrid::RowHeight(int row) const {
  const int base = fontMetrics().height() + kRowPadding;
  return static_cast<int>(std::lround(base * Item(row)->GetCellHeightFactor()));
}

int PropertyGrid::RowTop(int row) const {
  int top = 0;
  for (int i = 0; i < row; ++i) top += RowHeight(i);
  return top;
}

int PropertyGrid::RowAt(int y) const {
  int top = 0;
  for (int row = 0; row < RowCount(); ++row) {
    top += RowHeight(row);
    if (y < top) return row;
  }
  return -1;
}

QRect PropertyGrid::ValueRect(int row) const {
  const int labelWidth = std::max(kMinimumLabelWidth, width() * 2 / 5);
  return QRect(labelWidth, RowTop(row), width() - labelWidth, RowHeight(row));
}

QSize PropertyGrid::sizeHint() const {
  return QSize(kGridWidth, RowCount() == 0 ? 100 : RowTop(RowCount()) + 1);
}

void PropertyGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int row = 0; row < RowCount(); ++row) PaintRow(painter, row);
}

void PropertyGrid::PaintRow(QPainter& painter, int row) {
  CProperty& item = *Item(row);
  const QRect value = ValueRect(row);
  const QRect label(0, value.top(), value.left(), value.height());
  const bool branch = item.GetEditType(nullptr) == controls::kEditNone;
  const QPalette& colors = palette();
  painter.fillRect(branch ? label.united(value) : label, colors.color(QPalette::Button));
  QFont labelFont = font();
  labelFont.setBold(branch);
  painter.setFont(labelFont);
  painter.setPen(colors.color(QPalette::ButtonText));
  painter.drawText(label.adjusted(6, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   ToQString(rows_[std::size_t(row)].label));
  painter.setFont(font());
  if (!branch) {
    const bool selected = row == selectedRow_ && row != editRow_;
    const std::uint32_t state =
        controls::kCellInGrid | (selected ? std::uint32_t{controls::kCellSelected} : 0u);
    if (selected) painter.fillRect(value, colors.color(QPalette::Highlight));
    controls::ui::QtCanvas canvas(painter, colors);
    const controls::Rect cell = controls::ui::FromQRect(value);
    if (item.DrawCell(canvas, &cell, -1, state) == 0) {
      QRect text = value.adjusted(5, 0, -2, 0);
      if (item.GetEditType(nullptr) == controls::kEditFlag) {
        QStyleOptionButton box;
        box.rect = QRect(text.left(), text.center().y() - 6, 13, 13);
        box.state =
            QStyle::State_Enabled | (item.GetValue() != 0 ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
        text.setLeft(text.left() + 18);
        std::string spec;
        item.GetSpecLabel(spec);
        painter.setPen(colors.color(QPalette::Text));
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, ToQString(spec));
      } else {
        painter.setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, ToQString(ShownValue(item)));
      }
    }
  }
  painter.setPen(colors.color(QPalette::Mid));
  painter.drawLine(0, value.bottom(), width(), value.bottom());
  painter.drawLine(value.left() - 1, value.top(), value.left() - 1, value.bottom());
  // The row that has the keys shows the focus, a category row among them.
  if (row == selectedRow_ && row != editRow_ && hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = label.united(value).adjusted(0, 0, 0, -1);
    focus.backgroundColor = colors.color(branch ? QPalette::Button : QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

// What the cell shows in words: nothing for a category row, a flag's tick and text, the entry
// of a list (a picture without one by its number), the colour menu's name of its colour, what an
// array draws, or the text of the value.
std::string PropertyGrid::ValueText(int row) const {
  const CProperty& item = *Item(row);
  std::string text;
  const controls::enEditType type = item.GetEditType(nullptr);
  if (type == controls::kEditNone) return {};
  if (type == controls::kEditFlag) {
    item.GetSpecLabel(text);
    return (item.GetValue() != 0 ? "\u2713 " : "\u2610 ") + text;
  }
  if (const auto* list = dynamic_cast<const controls::CListProperty*>(&item);
      list != nullptr && item.GetItem(text, -1)) {
    if (text.empty() && dynamic_cast<const controls::CImageProperty*>(&item) != nullptr) {
      return "picture " + std::to_string(list->GetIndex() + 1);
    }
    return text;
  }
  if (auto drawn = ArrayText(item)) return *drawn;
  if (const auto* menu = dynamic_cast<const controls::CColorCtrlProperty*>(&item)) {
    if (controls::CColorMenuController* controller = menu->Menu()) controller->GetCurrentText(text);
    // The menu marks a colour that it has no name for with question marks.
    if (platform::Trim(text).find_first_not_of('?') == std::string_view::npos && !text.empty()) {
      return "unknown colour";
    }
    return text;
  }
  return ShownValue(item);
}

// The keys move among the rows; F2, Enter and Space open the editor of the row, or turn a flag.
void PropertyGrid::keyPressEvent(QKeyEvent* event) {
  const int last = RowCount() - 1;
  const int from = selectedRow_;
  switch (event->key()) {
    case Qt::Key_Up:
      return SelectRow(std::max(from - 1, 0));
    case Qt::Key_Down:
      return SelectRow(std::min(from + 1, last));
    case Qt::Key_Home:
      return SelectRow(0);
    case Qt::Key_End:
      return SelectRow(last);
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (from >= 0) BeginEdit(from);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// A grid that takes the keyboard shows which row the keys act on.
void PropertyGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (selectedRow_ < 0 && RowCount() > 0) selectedRow_ = 0;
  Announce(selectedRow_, QAccessible::Focus);
  update();
}

void PropertyGrid::SelectRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  selectedRow_ = row;
  for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      const QRect place = ValueRect(row);
      area->ensureVisible(place.center().x(), place.center().y(), 0, place.height());
      break;
    }
  }
  update();
  if (hasFocus()) Announce(row, QAccessible::Focus);
}

void PropertyGrid::Announce(int row, int event) const {
  if (row < 0 || row >= RowCount() || !QAccessible::isActive()) return;
  QAccessibleInterface* grid =
      QAccessible::queryAccessibleInterface(const_cast<PropertyGrid*>(this));
  QAccessibleInterface* each = grid != nullptr ? grid->child(row) : nullptr;
  if (each == nullptr) return;
  QAccessibleEvent announcement(each, static_cast<QAccessible::Event>(event));
  QAccessible::updateAccessibility(&announcement);
}

void PropertyGrid::mousePressEvent(QMouseEvent* event) {
  const int row = RowAt(event->pos().y());
  if (row < 0) return;
  selectedRow_ = row;
  update();
  if (ValueRect(row).contains(event->pos())) BeginEdit(row, event->pos());
}

void PropertyGrid::BeginEdit(int row, std::optional<QPoint> at) {
  CloseEditor(true);
  CEditableProperty* item = Editable(Item(row));
  const controls::enEditType type = Item(row)->GetEditType(nullptr);
  if (item == nullptr || type == controls::kEditNone || type == controls::kEditNotInPlace) return;
  selectedRow_ = row;
  toldText_ = ValueText(row);
  item->SetFromMouseDown(at.has_value());
  item->StartEdit(row);
  const controls::Rect cell = controls::ui::FromQRect(ValueRect(row));
  switch (type) {
    case controls::kEditFlag: {
      const int toggled = item->GetValue() != 0 ? 0 : 1;
      FinishEdit(item, &toggled, nullptr);
      return;
    }
    case controls::kEditText:
    case controls::kEditIcon:
    case controls::kEditChoice:
    case controls::kEditSuggestions:
      editRow_ = row;
      OpenTextEditor(row, type);
      return;
    default:
      break;
  }
  // The item's own editing: a part of the cell that reacts, its editor window, or its dialog.
  controls::Rect reacting;
  // An edit opened by the keys acts as a click in the middle of the cell.
  const QPoint acted = at.value_or(ValueRect(row).center());
  const controls::Point point{acted.x(), acted.y()};
  if (item->GetActionRect(reacting, &cell, controls::kEventClick, nullptr) &&
      controls::ui::ToQRect(reacting).contains(QPoint(point.x, point.y))) {
    menuItem_ = item;
    controls::Point below{cell.left, cell.bottom};
    item->DoEditing(this, &below);
    menuItem_ = nullptr;
    FinishEdit(item, nullptr, nullptr);
    return;
  }
  editRow_ = row;
  comboEditor_ = item->CreateCellEditor(cell, *this, kEditorId, nullptr, 0);
  if (comboEditor_) {
    editor_ = dynamic_cast<QWidget*>(comboEditor_->Window());
    return;
  }
  editRow_ = -1;
  if (item->GetComboString() != nullptr) {
    item->DoModal(this);
    FinishEdit(item, nullptr, nullptr);
  }
}

void PropertyGrid::OpenTextEditor(int row, controls::enEditType type) {
  CEditableProperty* item = Editable(Item(row));
  const QRect cell = ValueRect(row);
  const QString text = ToQString(ShownValue(*item));
  if (type == controls::kEditChoice || type == controls::kEditSuggestions) {
    auto* combo = new QComboBox(this);
    if (type == controls::kEditSuggestions) platform::ui::MakeTypingCombo(*combo);
    combo->addItems(ChoiceEntries(*item));
    // The entry that holds the value is the combo's current one, so that opening the list starts
    // there rather than choosing the first entry.
    const int current = combo->findText(text);
    combo->setCurrentIndex(current);
    if (current < 0 && combo->isEditable()) combo->setEditText(text);
    connect(
        combo, QOverload<int>::of(&QComboBox::activated), this, [this] { CloseEditor(true); },
        Qt::QueuedConnection);
    editor_ = combo;
  } else {
    auto* edit = new QLineEdit(this);
    edit->setInputMask(InputMask(*item));
    edit->setText(text);
    editor_ = edit;
  }
  editor_->installEventFilter(this);
  editor_->setObjectName("cellEditor");
  editor_->setAccessibleName(ToQString(rows_[std::size_t(row)].label));
  editor_->setGeometry(cell);
  editor_->show();
  editor_->setFocus();
}

// Escape in a typed value or a closed list takes the edit back: the item keeps what it held. When
// the keyboard goes elsewhere (Tab, another window, the window closing) the value typed so far is
// taken, as a click on another row takes it; a list that opens keeps the edit going.
// Enter takes a value typed or chosen in a closed list, also a typed one that the suggestions do
// not hold; Tab and Shift+Tab take it too and go on to the next or the previous row.
bool PropertyGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* combo = qobject_cast<QComboBox*>(editor_);
  const bool inEditor =
      editor_ != nullptr && (watched == editor_ || (combo && watched == combo->lineEdit()));
  if (inEditor && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int row = editRow_;
    if (key == Qt::Key_Escape) {
      CloseEditor(false);
      return true;
    }
    // Taken here, so that the key does not go on to the grid and open the editor again.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CloseEditor(true);
      return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      CloseEditor(true);
      SelectRow(EditableRowAfter(row, key == Qt::Key_Tab ? 1 : -1));
      return true;
    }
  }
  if (watched == editor_ && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
      QApplication::activePopupWidget() == nullptr &&
      !editor_->isAncestorOf(QApplication::focusWidget())) {
    CloseEditor(true);
  }
  return QWidget::eventFilter(watched, event);
}

// The keyboard comes back to the grid from its editor, not from another control it went to.
void PropertyGrid::CloseEditor(bool commit) {
  if (editRow_ < 0) return;
  const QWidget* keys = QApplication::focusWidget();
  const bool keysInEditor =
      keys == nullptr || keys == editor_ || (editor_ != nullptr && editor_->isAncestorOf(keys));
  EndEdit(commit);
  if (keysInEditor && isVisible()) setFocus(Qt::OtherFocusReason);
}

void PropertyGrid::EndEdit(bool commit) {
  const int row = editRow_;
  CEditableProperty* item = Editable(Item(row));
  if (comboEditor_) {
    comboEditor_->OnDestroy();
    comboEditor_.reset();
    editor_ = nullptr;
    editRow_ = -1;
    FinishEdit(item, nullptr, nullptr);
    return;
  }
  QString text;
  if (auto* edit = qobject_cast<QLineEdit*>(editor_)) text = edit->text();
  if (auto* combo = qobject_cast<QComboBox*>(editor_)) text = combo->currentText();
  QWidget* closing = std::exchange(editor_, nullptr);
  editRow_ = -1;
  closing->hide();
  closing->deleteLater();
  const std::string typed = ToUtf8(text);
  if (!commit) item->CancelEdit();
  if (commit && !item->ValidateEdit(typed)) {
    platform::ui::Beep();
    item->CancelEdit();
    FinishEdit(item, nullptr, nullptr);
    if (const auto reason = NumberRefusal(*item, typed)) {
      // Told once the edit has ended, so that the message box takes the keys from the grid.
      QMetaObject::invokeMethod(
          this,
          [label = Label(row), why = *reason + " The value stays."] {
            platform::ShowNotice(platform::Gravity::Warning, label, why);
          },
          Qt::QueuedConnection);
    }
    return;
  }
  FinishEdit(item, nullptr, commit ? typed.c_str() : nullptr);
}

void PropertyGrid::FinishEdit(CProperty* item, const int* value, const char* text) {
  if (auto* editable = Editable(item)) editable->AfterEdit(value, text);
  update();
  for (int row = 0; row < RowCount(); ++row) {
    if (Item(row) != item) continue;
    AnnounceValue(row);
    if (onEdited) onEdited(row);
  }
}

// A screen reader that keeps what it read of the row hears the value's text replaced, a flag's
// tick turned, and the new description.
void PropertyGrid::AnnounceValue(int row) {
  const std::string told = std::exchange(toldText_, ValueText(row));
  if (!QAccessible::isActive() || told == toldText_) return;
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
  QAccessibleInterface* each = grid != nullptr ? grid->child(row) : nullptr;
  if (each == nullptr) return;
  QAccessibleTextUpdateEvent replaced(each, 0, ToQString(told), ToQString(toldText_));
  QAccessible::updateAccessibility(&replaced);
  if (Item(row)->GetEditType(nullptr) == controls::kEditFlag) {
    QAccessible::State turned;
    turned.checked = true;
    QAccessibleStateChangeEvent ticked(each, turned);
    QAccessible::updateAccessibility(&ticked);
  }
  Announce(row, QAccessible::DescriptionChanged);
}

void PropertyGrid::Post(GridMessage message, CProperty* item, controls::COwnerCombo*) {
  QMetaObject::invokeMethod(
      this, [this, message, item] { Take(message, item); }, Qt::QueuedConnection);
}

void PropertyGrid::Take(GridMessage message, CProperty* item) {
  received_.emplace_back(message, item);
  if (message == GridMessage::EditEnded) {
    if (comboEditor_ && comboEditor_->Item() == item) CloseEditor(true);
    return;
  }
  for (int row = 0; row < RowCount(); ++row) {
    if (Item(row) == item) EditNext(row);
  }
}

void PropertyGrid::EditNext(int row) {
  setFocus(Qt::TabFocusReason);
  SelectRow(EditableRowAfter(row, 1));
}

int PropertyGrid::EditableRowAfter(int row, int step) const {
  for (int next = row + step; next >= 0 && next < RowCount(); next += step) {
    const controls::enEditType type = Item(next)->GetEditType(nullptr);
    if (type != controls::kEditNone && type != controls::kEditNotInPlace) return next;
  }
  return -1;
}

std::unique_ptr<controls::ComboWindow> PropertyGrid::CreateComboWindow(
    controls::COwnerCombo& editor, const controls::Rect& cell, std::uint32_t id) {
  auto window = std::make_unique<controls::ui::ComboEditor>(editor, cell, this);
  window->setProperty("controlId", id);
  if (editRow_ >= 0) window->setAccessibleName(ToQString(Label(editRow_)));
  return window;
}

std::optional<controls::FontDescription> PropertyGrid::Font() const {
  const QFont shown = font();
  const int height = shown.pixelSize() > 0 ? shown.pixelSize() : fontMetrics().height();
  return controls::FontDescription{-height, 0, 0, ToUtf8(shown.family())};
}

int PropertyGrid::PixelsPerInchY() const { return logicalDpiY(); }

controls::Point PropertyGrid::ClientToScreen(controls::Point point) const {
  const QPoint screen = mapToGlobal(QPoint(point.x, point.y));
  return {screen.x(), screen.y()};
}

void PropertyGrid::MenuCommand(std::uint32_t command) {
  if (menuItem_ == nullptr) return;
  int word = 0;
  menuItem_->OnSpecialCommand(command, &word);
  update();
}

}  // namespace kavolt::core::ui
