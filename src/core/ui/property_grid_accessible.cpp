// The grid as a screen reader sees it: a list with one entry a row, named by the row's label and
// placed on its value cell, where a click edits the value; then the open editor, if there is one.
// A row's value is its description and its text, as the cell shows it ("Red", "3.25"), and the row
// that the keys act on has the focus.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "core/editor/editor_host.h"
#include "core/ui/property_grid.h"
#include "platform/ui/accessible_factory.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {

using platform::ui::ToQString;

namespace {

class RowAccessible final : public QAccessibleInterface, public QAccessibleTextInterface {
 public:
  RowAccessible(PropertyGrid* grid, int row) : grid_(grid), row_(row) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : nullptr;
  }

  bool isValid() const override { return grid_ != nullptr && row_ < grid_->RowCount(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(grid_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    if (kind == QAccessible::Name) return ToQString(grid_->Label(row_));
    if (kind == QAccessible::Description || kind == QAccessible::Value) return Value();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect cell = grid_->ValueRect(row_);
    return QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    state.readOnly = true;
    state.invisible = !isValid() || !grid_->isVisible();
    const bool current = isValid() && grid_->SelectedRow() == row_;
    state.selected = current;
    state.focused = current && grid_->hasFocus();
    const bool flag = isValid() && grid_->Item(row_)->GetEditType(nullptr) == controls::kEditFlag;
    state.checkable = flag;
    state.checked = flag && grid_->Item(row_)->GetValue() != 0;
    return state;
  }

  // The value as read-only text.
  QString text(int start, int end) const override { return Value().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Value().size()); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return {};
  }

 private:
  QString Value() const { return isValid() ? ToQString(grid_->ValueText(row_)) : QString(); }

  QPointer<PropertyGrid> grid_;
  int row_;
};

class GridAccessible final : public QAccessibleWidget {
 public:
  explicit GridAccessible(PropertyGrid* grid) : QAccessibleWidget(grid, QAccessible::List) {}
  ~GridAccessible() override {
    for (const QAccessible::Id id : rows_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return Grid()->RowCount() + (Editor() != nullptr ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (index == Grid()->RowCount()) return Editor();
    if (index < 0 || index >= Grid()->RowCount()) return nullptr;
    while (static_cast<int>(rows_.size()) <= index) {
      const int row = static_cast<int>(rows_.size());
      rows_.push_back(QAccessible::registerAccessibleInterface(new RowAccessible(Grid(), row)));
    }
    return QAccessible::accessibleInterface(rows_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr && child == Editor()) return Grid()->RowCount();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (QAccessible::accessibleInterface(rows_[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (QAccessibleInterface* editor = Editor(); editor != nullptr && editor->rect().contains(x, y))
      return editor;
    for (int row = 0; row < Grid()->RowCount(); ++row) {
      QAccessibleInterface* each = child(row);
      if (each != nullptr && each->rect().contains(x, y)) return each;
    }
    return nullptr;
  }

 private:
  PropertyGrid* Grid() const { return static_cast<PropertyGrid*>(widget()); }
  QAccessibleInterface* Editor() const {
    QWidget* editor = Grid()->Editor();
    return editor != nullptr ? QAccessible::queryAccessibleInterface(editor) : nullptr;
  }

  mutable std::vector<QAccessible::Id> rows_;
};

QAccessibleInterface* MakeGridAccessible(const QString&, QObject* object) {
  auto* grid = dynamic_cast<PropertyGrid*>(object);
  return grid != nullptr ? new GridAccessible(grid) : nullptr;
}

}  // namespace

void InstallGridAccessibility() { platform::ui::InstallAccessibleFactory(MakeGridAccessible); }

}  // namespace kavolt::core::ui
