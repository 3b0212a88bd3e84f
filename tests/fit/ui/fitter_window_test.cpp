#include "fit/ui/fitter_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "core/fitter_state.h"
#include "fit/pages/definition_page.h"
#include "fit/pages/fitter_commands.h"
#include "fit/pages/fitter_window_form.h"
#include "fitter_ui_fixture.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::fit::ui {
namespace {

class FitterWindowTest : public FitterUiTest {};

TEST_F(FitterWindowTest, OpensTheNamedPageAndClosesAgain) {
  Run("zave.control(Sele)");
  QMainWindow* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "NonLinear Curve Fitting:  Select Function");
  EXPECT_EQ(OpenPage(), PageCommand::SelectFunction);
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text(),
            "Select a fitting function or change a function category.");
  EXPECT_NE(PageArea(PageCommand::SelectFunction), nullptr);

  Run("zave.control(Data)");  // an open window is only raised
  EXPECT_EQ(OpenPage(), PageCommand::SelectFunction);

  Run("zave.control(Clos)");
  Settle();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(OpenPage(), PageCommand::None);

  // Closed windows are gone, not merely hidden, however often the window opens.
  for (int round = 0; round < 3; ++round) {
    Run("zave.control(Fit)");
    Run("zave.control(Clos)");
    Settle();
  }
  const auto fitterWindows = std::ranges::count_if(
      QApplication::topLevelWidgets(),
      [](const QWidget* widget) { return widget->objectName() == "fitterWindow"; });
  EXPECT_EQ(fitterWindows, 0);
}

// A button acts when pressed, never when the focus passes over it: each page's buttons get the
// focus and lose it, and the window stays on the page with no dialog shown.
TEST_F(FitterWindowTest, TheFocusPassingOverButtonsPressesNone) {
  Run("zave.func$ = Gauss");
  struct Case {
    const char* page;
    bool basic;
    PageCommand expected;
  };
  for (const Case& c :
       {Case{"Sele", true, PageCommand::SelectFunction},
        Case{"New", false, PageCommand::NewFunction}, Case{"New", true, PageCommand::NewFunction},
        Case{"Edit", false, PageCommand::EditFunction}}) {
    SCOPED_TRACE(std::string(c.page) + (c.basic ? " basic" : ""));
    Run(std::string("zave.control(") + c.page + ")");
    if (c.basic) Click(kBasicModeButton);
    ASSERT_EQ(OpenPage(), c.expected);
    QWidget* page = PageArea(c.expected);
    ASSERT_NE(page, nullptr);
    Dismisser().start();
    const std::size_t asked = messenger.asked.size();
    for (const QPointer<QAbstractButton> button : page->findChildren<QAbstractButton*>()) {
      for (QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
        ASSERT_FALSE(button.isNull()) << "the page went after the focus passed an earlier button";
        QFocusEvent event(type);
        QApplication::sendEvent(button, &event);
      }
    }
    Settle();
    Dismisser().stop();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(OpenPage(), c.expected);
    EXPECT_EQ(messenger.asked.size(), asked);
    EXPECT_FALSE(std::filesystem::exists("user/FitFunc/user1.fdf"));
    Run("zave.control(Clos)");
    Settle();
  }
}

// However the window went, closed or minimised and then closed, it opens again where it stood.
TEST_F(FitterWindowTest, OpensAgainWhereItWasClosed) {
  for (const bool minimise : {false, true}) {
    SCOPED_TRACE(minimise ? "minimised" : "closed");
    Run("zave.control(Sele)");
    ASSERT_NE(Window(), nullptr);
    const QPoint place(123 + minimise, 145);
    Window()->move(place);
    Settle();
    if (minimise) {
      Window()->showMinimized();
      Settle();
    }
    if (minimise) {
      Trigger(WindowCommand::Exit);  // Exit
    } else {
      Run("zave.control(Clos)");
      Settle();
    }
    ASSERT_EQ(Window(), nullptr);
    Run("zave.control(Sele)");
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->pos(), place);
    Run("zave.control(Clos)");
    Settle();
  }
}

TEST_F(FitterWindowTest, WithoutTheToolbarTheLowerPartsMoveUpAndTheWindowShrinks) {
  Run("zave.func$ = Gauss; zave.control(Sele)");
  QMainWindow* window = Window();
  ASSERT_NE(window, nullptr);
  platform::ui::SaveScreenshot(*window, "fitter-window-advanced");
  const int height = window->height();
  const int statusY = Control(kStatusLine)->y();
  const int modeY = Control(kBasicModeButton)->y();
  EXPECT_TRUE(Control(PageCommand::Fitting)->isVisible());

  Trigger(WindowCommand::Toolbar);
  EXPECT_EQ(Control(kStatusLine)->y(), statusY - 32);
  EXPECT_EQ(Control(kBasicModeButton)->y(), modeY - 32);
  EXPECT_EQ(window->height(), height - 32);
  EXPECT_FALSE(Control(PageCommand::Fitting)->isVisible());

  Trigger(WindowCommand::Toolbar);
  EXPECT_EQ(window->height(), height);
  EXPECT_TRUE(Control(PageCommand::Fitting)->isVisible());
}

// The short and the full menu show the same action of a command, each with its own text, and a
// menu built again runs an item's command once.
TEST_F(FitterWindowTest, BothMenusShareTheCommandsActions) {
  Run("zave.func$ = Gauss; zave.control(Sele)");
  ASSERT_NE(Window(), nullptr);
  const auto shown = [](auto command) {
    return ShownMenuItem(*Window(), static_cast<int>(command));
  };
  const auto actions = [] {
    return Window()->findChildren<QAction*>(QRegularExpression("^m\\d+$")).size();
  };
  QAction* select = shown(PageCommand::SelectFunction);
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->text(), "&Select");
  EXPECT_TRUE(select->isChecked());
  EXPECT_EQ(shown(WindowCommand::Toolbar), nullptr);
  const qsizetype made = actions();

  auto& ui = static_cast<FitterWindow*>(Window())->Ui();
  for (WindowCommand menu :
       {WindowCommand::MoreMenu, WindowCommand::ShortMenu, WindowCommand::MoreMenu}) {
    ui.RunCommand(static_cast<int>(menu));
    Settle();
  }
  EXPECT_EQ(shown(PageCommand::SelectFunction), select);
  EXPECT_EQ(select->text(), "Se&lect");
  EXPECT_TRUE(select->isChecked());
  EXPECT_EQ(actions(), made);

  // An item under the pointer tells what it does, or clears the line where it has nothing to say.
  QAction* toolbar = shown(WindowCommand::Toolbar);
  ASSERT_NE(toolbar, nullptr);
  QMenu* options = nullptr;
  for (QAction* title : Window()->menuBar()->actions())
    if (title->menu() != nullptr && title->menu()->actions().contains(toolbar))
      options = title->menu();
  ASSERT_NE(options, nullptr);
  emit options->hovered(shown(PageCommand::Control));
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text(), "Set the control parameters of the fit.");
  emit options->hovered(toolbar);
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text(), "");
  EXPECT_TRUE(toolbar->isChecked());
  toolbar->trigger();
  Settle();
  EXPECT_FALSE(Control(PageCommand::Fitting)->isVisible());
  EXPECT_FALSE(toolbar->isChecked());
}

TEST_F(FitterWindowTest, BasicModeFallsBackToTheSelectionFromAnAdvancedPage) {
  Run("zave.func$ = Gauss; zave.control(Control)");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(OpenPage(), PageCommand::Control);
  Click(kBasicModeButton);
  EXPECT_EQ(OpenPage(), PageCommand::SelectFunction);
  EXPECT_FALSE(Window()->menuBar()->isVisible());
  EXPECT_FALSE(Control(PageCommand::SelectFunction)->isVisible());
  platform::ui::SaveScreenshot(*Window(), "fitter-window-basic");
}

TEST_F(FitterWindowTest, CommandsThatNeedAFunctionAreDisabledWithoutOne) {
  Run("zave.category(none); zave.control(Sele)");
  ASSERT_NE(Window(), nullptr);
  EXPECT_FALSE(Control(PageCommand::Fitting)->isEnabled());
  EXPECT_FALSE(MenuItem(PageCommand::DuringFit)->isEnabled());
  EXPECT_TRUE(Control(PageCommand::NewFunction)->isEnabled());

  Click(PageCommand::Fitting);  // not taken
  EXPECT_EQ(OpenPage(), PageCommand::SelectFunction);
  Click(PageCommand::NewFunction);
  EXPECT_EQ(OpenPage(), PageCommand::NewFunction);
  EXPECT_EQ(Window()->windowTitle(), "NonLinear Curve Fitting:  Define New Function");
  EXPECT_FALSE(Control(PageCommand::EditFunction)->isEnabled());
}

TEST_F(FitterWindowTest, TipsShowInTheTitleAndTheStatusLine) {
  Run("zave.control(New)");
  ASSERT_NE(Window(), nullptr);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Control(PageCommand::SelectFunction), &enter);
  EXPECT_EQ(Window()->windowTitle(), "Select a fitting function or change a function category.");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Control(PageCommand::SelectFunction), &leave);
  EXPECT_EQ(Window()->windowTitle(), "NonLinear Curve Fitting:  Define New Function");

  Control(kIndependentEdit)->setFocus();
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(Control(kIndependentEdit), &focus);
  Settle();
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text(),
            "Enter independent variable names. Use comma ',' to separate.");
}

// The core is told which page shows, shows a tool-bar button's tip where the pointer is, and
// answers F1 with the help of the current page.
TEST_F(FitterWindowTest, TheCoreKnowsThePageShowsTheTipsAndTheHelp) {
  std::vector<std::pair<std::string, QPoint>> tips;
  core.application.showTip = [&](std::string_view text, int x, int y) {
    tips.emplace_back(std::string(text), QPoint(x, y));
  };
  Run("zave.control(New)");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(core.Fitter().page, abi::ToWord(PageArea(PageCommand::NewFunction)));

  // The pointer itself stays where it is, so that no later window finds it over a button.
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(Control(PageCommand::SelectFunction), &move);
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back().first, "Select a fitting function or change a function category.");
  EXPECT_EQ(core.Fitter().tip, tips.back().first);
  // Away from the buttons the tip stays while a page shows.
  const std::size_t shown = tips.size();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Control(PageCommand::SelectFunction), &leave);
  EXPECT_EQ(tips.size(), shown);

  test::ScriptedMessenger messenger;
  QTest::keyClick(Control(kNameEdit), Qt::Key_F1);  // from a control of the page
  ASSERT_EQ(messenger.asked.size(), 1U);
  EXPECT_EQ(messenger.asked[0].text, "There is no help installed for topic 23381.");

  Run("zave.control(Clos)");
  Settle();
  EXPECT_EQ(core.Fitter().page, 0);
  core.application.showTip = nullptr;
}

}  // namespace
}  // namespace kavolt::fit::ui
