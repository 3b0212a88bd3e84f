#include "platform/ui/command_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <vector>

namespace kavolt::platform::ui {
namespace {

using forms::CommandItem;
using forms::MenuItem;
using forms::PopupItem;
using testing::ElementsAre;

constexpr int kOpen = 1;
constexpr int kExit = 2;
constexpr int kMore = 3;
constexpr int kGrid = 4;
constexpr int kBarSwitch = 5;
constexpr int kUnknown = 99;

// Two menus of one window, which show the same commands with texts of their own.
constexpr MenuItem kFullFile[] = {CommandItem("&Open", kOpen), CommandItem("&Grid", kGrid),
                                  CommandItem("E&xit", kExit)};
constexpr MenuItem kFullMenu[] = {PopupItem("&File", kFullFile)};
constexpr MenuItem kShortFile[] = {CommandItem("O&pen", kOpen), CommandItem("&Nothing", kUnknown),
                                   CommandItem("E&xit", kExit)};
constexpr MenuItem kShortMenu[] = {PopupItem("&File", kShortFile), CommandItem("&More..", kMore)};

forms::CommandTable Table() {
  forms::CommandTable table;
  table.Add({.id = kOpen, .prompt = "Opens a file", .tip = "Open", .key = "Ctrl+O"});
  table.Add({.id = kExit, .prompt = "Ends"});
  table.Add({.id = kMore});
  table.Add({.id = kGrid, .prompt = "Shows the grid", .checkable = true});
  table.Add({.id = kBarSwitch, .prompt = "Shows or hides the bar", .tip = "Bar"});
  table.Add({.id = kOpen, .prompt = "registered again", .checkable = true});  // keeps the first
  return table;
}

// A window whose menu is built again as a menu item of its own may ask, as the fitter's is.
struct Window {
  const forms::CommandTable table = Table();
  QMainWindow window;
  std::vector<int> ran;
  CommandActions commands{window, table, "m", [this](int id) { ran.push_back(id); }};

  void Build(forms::Menu menu) {
    for (QMenu* old : window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      old->deleteLater();
    window.menuBar()->clear();
    AddMenuBarItems(*window.menuBar(), menu, commands.ForMenus());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QMenu& File() const { return *window.menuBar()->actions().front()->menu(); }
};

QStringList TextsOf(const QWidget& widget) {
  QStringList texts;
  for (const QAction* action : widget.actions()) texts << action->text();
  return texts;
}

TEST(CommandActions, EachCommandHasOneActionWhicheverMenuShowsIt) {
  Window made;
  QAction* open = made.commands.Find(kOpen);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->objectName(), "m1");
  EXPECT_EQ(open->parent(), &made.window);
  EXPECT_EQ(open->statusTip(), "Opens a file");
  EXPECT_EQ(open->toolTip(), "Open");
  EXPECT_FALSE(open->isCheckable());  // the second registration changed nothing
  EXPECT_EQ(made.commands.Find(kUnknown), nullptr);

  made.Build(kShortMenu);
  EXPECT_THAT(TextsOf(made.File()), ElementsAre("O&pen", "E&xit"));  // the unknown item is out
  EXPECT_EQ(made.File().actions().front(), open);
  made.Build(kFullMenu);
  made.Build(kShortMenu);
  made.Build(kFullMenu);
  EXPECT_THAT(TextsOf(made.File()), ElementsAre("&Open", "&Grid", "E&xit"));
  EXPECT_EQ(made.File().actions().front(), open);
  EXPECT_EQ(open->text(), "&Open");  // each menu gives the item its own text
  // The rebuilt menus neither deleted an action nor made one.
  EXPECT_EQ(made.window.findChildren<QAction*>(QRegularExpression("^m\\d+$")).size(), 5);
  EXPECT_EQ(made.window.actions().size(), 5);
}

TEST(CommandActions, AnItemOfARebuiltMenuRunsItsCommandOnce) {
  Window made;
  made.Build(kShortMenu);
  made.window.menuBar()->actions().back()->trigger();  // More.. on the bar itself
  made.Build(kFullMenu);
  made.Build(kShortMenu);
  made.File().actions().back()->trigger();
  made.Build(kFullMenu);
  made.File().actions().front()->trigger();
  EXPECT_THAT(made.ran, ElementsAre(kMore, kExit, kOpen));
}

TEST(CommandActions, AKeyRunsItsCommandOnceWhicheverMenuIsBuilt) {
  Window made;
  made.window.show();
  made.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&made.window));
  QTest::keyClick(&made.window, Qt::Key_O, Qt::ControlModifier);
  made.Build(kShortMenu);
  made.Build(kFullMenu);
  QTest::keyClick(&made.window, Qt::Key_O, Qt::ControlModifier);
  made.commands.Enable(kOpen, false);
  QTest::keyClick(&made.window, Qt::Key_O, Qt::ControlModifier);  // a greyed command runs not
  EXPECT_THAT(made.ran, ElementsAre(kOpen, kOpen));
}

TEST(CommandActions, EnablesAndChecksByNumber) {
  Window made;
  made.commands.Enable(kExit, false);
  made.commands.Enable(kUnknown, false);
  made.commands.Check(kGrid, true);
  made.commands.Check(kOpen, true);  // shows no check
  made.commands.Check(kUnknown, true);
  made.Build(kFullMenu);
  EXPECT_FALSE(made.File().actions()[2]->isEnabled());
  EXPECT_TRUE(made.File().actions()[1]->isChecked());
  EXPECT_FALSE(made.commands.Find(kOpen)->isChecked());
  // The states stay with the actions as the menus are built again.
  made.Build(kShortMenu);
  made.Build(kFullMenu);
  EXPECT_FALSE(made.File().actions()[2]->isEnabled());
  EXPECT_TRUE(made.File().actions()[1]->isChecked());
}

TEST(CommandActions, AdoptsTheSwitchThatABarMakes) {
  Window made;
  auto* bar = made.window.addToolBar("Tools");
  QAction* toggle = bar->toggleViewAction();
  made.commands.Adopt(kBarSwitch, *toggle);
  EXPECT_EQ(made.commands.Find(kBarSwitch), toggle);
  EXPECT_EQ(toggle->objectName(), "m5");
  EXPECT_EQ(toggle->statusTip(), "Shows or hides the bar");
  EXPECT_EQ(toggle->toolTip(), "Bar");
  // The action made before the bar had its own is gone, and the switch still does its own work.
  EXPECT_EQ(made.window.findChildren<QAction*>("m5").size(), 1);
  made.window.show();
  toggle->trigger();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(made.ran.empty());
}

}  // namespace
}  // namespace kavolt::platform::ui
