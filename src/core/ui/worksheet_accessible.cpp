// The worksheet's table as a screen reader sees it: the toolkit's table of cells and headers, and
// after them the open cell editor, whose parent is the table, so that the editor is heard, with
// its whole value, where the cell is. Everything else is as the toolkit tells it.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "core/ui/cell_keys.h"
#include "core/ui/documents.h"
#include "platform/ui/accessible_factory.h"

namespace kavolt::core::ui {
namespace {

// An interface that answers as the toolkit's own interface of the same object, which it owns.
class Forwarding : public QAccessibleInterface {
 public:
  Forwarding(QObject* object, QAccessibleInterface* own)
      : object_(object), own_(QAccessible::uniqueId(own)) {}
  ~Forwarding() override { QAccessible::deleteAccessibleInterface(own_); }

  bool isValid() const override { return object_ != nullptr && Own() != nullptr; }
  QObject* object() const override { return object_.data(); }
  QWindow* window() const override { return Own() != nullptr ? Own()->window() : nullptr; }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return Own() != nullptr ? Own()->interface_cast(type) : nullptr;
  }
  QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return Own() != nullptr ? Own()->relations(match)
                            : QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>();
  }

  QAccessibleInterface* parent() const override { return Ask(&QAccessibleInterface::parent); }
  int childCount() const override { return Own() != nullptr ? Own()->childCount() : 0; }
  QAccessibleInterface* child(int index) const override {
    return Own() != nullptr ? Own()->child(index) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return Own() != nullptr ? Own()->indexOfChild(child) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    return Own() != nullptr ? Own()->childAt(x, y) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return Ask(&QAccessibleInterface::focusChild);
  }

  QString text(QAccessible::Text kind) const override {
    return Own() != nullptr ? Own()->text(kind) : QString();
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (Own() != nullptr) Own()->setText(kind, text);
  }
  QRect rect() const override { return Own() != nullptr ? Own()->rect() : QRect(); }
  QAccessible::Role role() const override {
    return Own() != nullptr ? Own()->role() : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    return Own() != nullptr ? Own()->state() : QAccessible::State();
  }

 protected:
  QAccessibleInterface* Own() const { return QAccessible::accessibleInterface(own_); }

 private:
  QAccessibleInterface* Ask(QAccessibleInterface* (QAccessibleInterface::*ask)() const) const {
    return Own() != nullptr ? (Own()->*ask)() : nullptr;
  }

  QPointer<QObject> object_;
  QAccessible::Id own_;
};

// The table, whose last child is the open cell editor.
class SheetAccessible final : public Forwarding {
 public:
  SheetAccessible(CKUWksView* view, QAccessibleInterface* own)
      : Forwarding(view, own), view_(view) {}

  int childCount() const override {
    return Forwarding::childCount() + (Editor() != nullptr ? 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    if (index == Forwarding::childCount()) return Editor();
    return Forwarding::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr && child == Editor()) return Forwarding::childCount();
    return Forwarding::indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (QAccessibleInterface* editor = Editor(); editor != nullptr && editor->rect().contains(x, y))
      return editor;
    return Forwarding::childAt(x, y);
  }
  QAccessibleInterface* focusChild() const override {
    if (QAccessibleInterface* editor = Editor(); editor != nullptr && editor->state().focused)
      return editor;
    return Forwarding::focusChild();
  }

 private:
  QAccessibleInterface* Editor() const {
    if (view_ == nullptr) return nullptr;
    const auto* delegate = dynamic_cast<const SteppingDelegate*>(view_->itemDelegate());
    QWidget* editor = delegate != nullptr ? delegate->OpenEditor() : nullptr;
    return editor != nullptr && editor->isVisible() ? QAccessible::queryAccessibleInterface(editor)
                                                    : nullptr;
  }

  QPointer<CKUWksView> view_;
};

// A cell editor, which is a part of the table rather than of the area that the table scrolls.
class CellEditorAccessible final : public Forwarding {
 public:
  CellEditorAccessible(QWidget* editor, CKUWksView* view, QAccessibleInterface* own)
      : Forwarding(editor, own), view_(view) {}

  QAccessibleInterface* parent() const override {
    return view_ != nullptr ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }

 private:
  QPointer<CKUWksView> view_;
};

// The worksheet whose table holds `object`, as the table itself or as a widget on its cells.
CKUWksView* SheetOf(QObject* object, bool& isTable) {
  isTable = false;
  if (auto* view = dynamic_cast<CKUWksView*>(object)) {
    isTable = true;
    return view;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  QWidget* area = widget != nullptr ? widget->parentWidget() : nullptr;
  auto* view = area != nullptr ? dynamic_cast<CKUWksView*>(area->parentWidget()) : nullptr;
  return view != nullptr && view->viewport() == area ? view : nullptr;
}

// Set while the toolkit makes its own interface of an object, which ours then wraps.
bool makingOwn = false;

QAccessibleInterface* MakeSheetAccessible(const QString&, QObject* object) {
  if (makingOwn) return nullptr;
  bool isTable = false;
  CKUWksView* view = SheetOf(object, isTable);
  if (view == nullptr) return nullptr;
  makingOwn = true;
  QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
  makingOwn = false;
  if (own == nullptr) return nullptr;
  if (isTable) return new SheetAccessible(view, own);
  return new CellEditorAccessible(static_cast<QWidget*>(object), view, own);
}

}  // namespace

void InstallSheetAccessibility() { platform::ui::InstallAccessibleFactory(MakeSheetAccessible); }

}  // namespace kavolt::core::ui
