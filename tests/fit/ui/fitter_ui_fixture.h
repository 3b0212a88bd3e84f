// The fitter's windows as a script opens them in the real core.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "fit/pages/fitter_commands.h"
#include "shown_menu_item.h"
#include "support/fitter_pages.h"
#include "support/scripted_messenger.h"
#include "support/session_test.h"

namespace kavolt::fit::ui {

// Runs `act` on the modal dialog once it shows.
template <class Act>
void WhenShown(Act act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

class FitterUiTest : public test::SessionTest {
 protected:
  FitterUiTest() { Dismisser().stop(); }

  // The fitter offers its unsaved functions when the core lets it go; the offer is declined.
  ~FitterUiTest() override {
    Dismisser().start();
    Run("zave.control(Clos)");
    Settle();
  }

  static QTimer& Dismisser() {
    static QTimer* timer = [] {
      auto* made = new QTimer;
      made->setInterval(10);
      QObject::connect(made, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
          dialog->reject();
      });
      return made;
    }();
    return *timer;
  }

  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  static QMainWindow* Window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "fitterWindow" && widget->isVisible())
        return static_cast<QMainWindow*>(widget);
    return nullptr;
  }

  template <class Widget = QWidget>
  static Widget* Control(int id) {
    return Window()->findChild<Widget*>(QString("c%1").arg(id));
  }
  template <class Widget = QWidget>
  static Widget* Control(PageCommand command) {
    return Control<Widget>(static_cast<int>(command));
  }

  // The area that a page's controls are built in.
  static QWidget* PageArea(PageCommand command) {
    return Window()->findChild<QWidget*>(QString("page%1").arg(static_cast<int>(command)));
  }

  static void Click(int id) {
    QTest::mouseClick(Control<QPushButton>(id), Qt::LeftButton);
    Settle();
  }
  // A tool-bar button, by the command that it gives.
  static void Click(PageCommand command) { Click(static_cast<int>(command)); }

  static QStringList Items(int id) {
    QStringList items;
    auto* list = Control<QListWidget>(id);
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }

  static void Choose(int list, const QString& text) {
    auto* widget = Control<QListWidget>(list);
    const auto found = widget->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    widget->setCurrentItem(found.front());
    Settle();
  }

  // A menu item as a person reaches it: one that only the full menu has is found after More..,
  // since the window opens with the short menu.
  static QAction* MenuItem(int id) {
    constexpr int kMore = static_cast<int>(WindowCommand::MoreMenu);
    const auto find = [](int item) { return ShownMenuItem(*Window(), item); };
    if (find(id) == nullptr && find(kMore) != nullptr) find(kMore)->trigger();
    return find(id);
  }
  static QAction* MenuItem(PageCommand command) { return MenuItem(static_cast<int>(command)); }
  static QAction* MenuItem(WindowCommand command) { return MenuItem(static_cast<int>(command)); }

  template <class Command>
  static void Trigger(Command command) {
    MenuItem(command)->trigger();
    Settle();
  }

  // The page that the core sees open; PageCommand::None while the window is closed.
  PageCommand OpenPage() {
    return static_cast<PageCommand>(static_cast<int>(Number("zave.isdialogopen")));
  }

  test::ScriptedMessenger messenger;
};

}  // namespace kavolt::fit::ui
