// The fitter's window with the README's Gauss data, driven through the real core.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "fit/pages/fitter_commands.h"
#include "shown_menu_item.h"
#include "support/fitter_pages.h"
#include "support/session_test.h"

namespace kavolt::fit::ui {

inline constexpr char kGaussData[] =
    "newsheet S A B;"
    "for (i=1; i<=20; i+=1) { S_A[i] = i/2; S_B[i] = 10*exp(-((i/2-5)/1.5)^2/2) + 0.1*sin(7*i) };"
    "zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A;";

class FitterPageTest : public test::SessionTest {
 protected:
  ~FitterPageTest() override {
    Run("zave.control(Clos)");
    Settle();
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

  // A control of the open page, or of the window.
  template <class Widget = QWidget>
  static Widget* Control(int id) {
    const QString name = QString("c%1").arg(id);
    for (QWidget* page : Window()->findChildren<QWidget*>(QRegularExpression("^page\\d+$")))
      if (auto* control = page->findChild<Widget*>(name)) return control;
    return Window()->findChild<Widget*>(name);
  }
  template <class Widget = QWidget>
  static Widget* Control(PageCommand command) {
    return Control<Widget>(static_cast<int>(command));
  }
  template <class Widget = QWidget>
  static Widget* Control(WindowCommand command) {
    return Control<Widget>(static_cast<int>(command));
  }

  static QString Text(int id) {
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->toPlainText();
    if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    return {};
  }

  static void Type(int id, const QString& text) {
    auto* edit = Control<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  static void Click(int id) {
    auto* button = Control<QPushButton>(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
  }
  // A tool-bar button, by the command that it gives.
  static void Click(PageCommand command) { Click(static_cast<int>(command)); }

  // The next offer to save edited functions, within `tries` looks, discards the edits.
  static void DiscardEditsWhenOffered(int tries = 500) {
    QTimer::singleShot(20, [tries] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        for (auto* button : dialog->findChildren<QAbstractButton*>()) {
          if (button->text().remove('&') != "Discard All") continue;
          QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
      }
      if (tries > 0) DiscardEditsWhenOffered(tries - 1);
    });
  }

  // Runs `act` on the modal dialog once it shows.
  template <class Act>
  static void WhenShown(Act act) {
    QTimer::singleShot(0, [act] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
    });
  }

  // The page that the core sees open; PageCommand::None while the window is closed.
  PageCommand OpenPage() {
    return static_cast<PageCommand>(static_cast<int>(Number("zave.isdialogopen")));
  }

  void OpenWithData(std::string_view page = "") {
    // A pointer left over a place of the tool bar by an earlier test would put a tip in the title.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    Run(kGaussData);
    Run("zave.control(" + std::string(page) + ")");
    Settle();
    ASSERT_NE(Window(), nullptr);
  }
};

}  // namespace kavolt::fit::ui
