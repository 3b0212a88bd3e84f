// More parameters than the four rows of a page: the scroll bar beside them, and Tab in the value
// edits of the pages that scroll by it.
#include <QKeyEvent>
#include <QScrollBar>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/parameter_rows.h"
#include "fit/pages/script_pages.h"
#include "fit/pages/session_page.h"
#include "fit/pages/x_range_rows.h"
#include "page_fixture.h"
#include "platform/ini_file.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class RowScrolling : public FitterPageTest {
 protected:
  // Six parameters, a to h, fitted to the Gauss data.
  void OpenSix(std::string_view page) {
    DefineSix();
    Open(page);
  }

  void DefineSix() {
    test::WriteFile("user/FitFunc/Six.fdf",
                    "[GENERAL INFORMATION]\nFunction Name=Six\nNumber Of Parameters=6\n"
                    "Function Form=Expression\nNumber Of Independent Variables=1\n"
                    "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\nNames=a,b,c,d,g,h\n"
                    "Initial Values=1(V),2(V),3(V),4(V),5(V),6(V)\n"
                    "[FORMULA]\na+b*x+c*x^2+d+g+h\n[INDEPENDENT VARIABLES]\nx=\n"
                    "[DEPENDENT VARIABLES]\ny=\n");
    platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
    ini.SetValue("Category", "Mine", "FitFunc");
    ini.SetValue("Mine", "Six", "Six");
    ASSERT_TRUE(ini.Save("user/zave.ini"));
    Run(kGaussData);
    Run("zave.func$ = Six; zave.y1$ = S_B; zave.x1$ = S_A;");
  }

  void Open(std::string_view page) {
    Run("zave.control(" + std::string(page) + ")");
    Settle();
    ASSERT_NE(Window(), nullptr);
  }

  static QString FirstName() { return Text(kNameStatic); }

  static void PressTab(int id, bool backward) {
    QWidget* edit = Control(id);
    edit->setFocus();
    QTest::keyClick(edit, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                    backward ? Qt::ShiftModifier : Qt::NoModifier);
    Settle();
  }
};

struct PageRows {
  const char* name;
  PageCommand command;
  const char* screenshot;
};

// Every page with parameter rows scrolls them by its bar, and a row's edit keeps what was typed
// while it is out of sight.
TEST_F(RowScrolling, EveryPageWithRowsScrollsThemByItsBar) {
  DefineSix();
  for (const PageRows page :
       {PageRows{"Fit", PageCommand::Fitting, "fitter-session-scrolled"},
        PageRows{"Simu", PageCommand::Simulate, "fitter-simulate-scrolled"},
        PageRows{"Cont", PageCommand::Control, "fitter-control-scrolled"},
        PageRows{"Cons", PageCommand::Constraints, "fitter-constraints-scrolled"},
        PageRows{"Init", PageCommand::Initialization, "fitter-parameter-initializations-rows"}}) {
    SCOPED_TRACE(page.name);
    Open(page.name);
    ASSERT_EQ(OpenPage(), page.command);
    auto* bar = Control<QScrollBar>(kRowScrollBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(FirstName(), "a");
    bar->setValue(2);
    Settle();
    EXPECT_EQ(FirstName(), "c");
    EXPECT_EQ(Text(kNameStatic + 3), "h");
    platform::ui::SaveScreenshot(*Window(), page.screenshot);
    bar->setValue(0);
    Settle();
    EXPECT_EQ(FirstName(), "a");
    Run("zave.control(Clos)");
    Settle();
  }
}

TEST_F(RowScrolling, TheBasicSessionPageScrollsItsRowsToo) {
  OpenSix("Fit");
  Control<QPushButton>(kBasicModeButton)
      ->click();  // Basic Mode builds the page from the basic template
  Settle();
  ASSERT_EQ(OpenPage(), PageCommand::Fitting);
  ASSERT_NE(Control(kBasicChiSquare), nullptr);
  auto* bar = Control<QScrollBar>(kRowScrollBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  bar->setValue(2);
  Settle();
  EXPECT_EQ(FirstName(), "c");
  PressTab(kValueEdit, true);
  EXPECT_EQ(FirstName(), "b");
  platform::ui::SaveScreenshot(*Window(), "fitter-session-basic-scrolled");
}

TEST_F(RowScrolling, ATypedValueOutOfSightIsKept) {
  OpenSix("Fit");
  ASSERT_EQ(OpenPage(), PageCommand::Fitting);
  Type(kValueEdit, "7.5");
  Control<QScrollBar>(kRowScrollBar)->setValue(2);
  Settle();
  // The chi-square takes the rows, shown or not. The button is pressed without the pointer, which
  // would stay over the place where later windows show their tool bar.
  Control<QPushButton>(kChiSquareButton)->click();
  Settle();
  EXPECT_EQ(Number("zave.p1"), 7.5);
  EXPECT_EQ(FirstName(), "c");  // and the rows stay where they were scrolled
  Control<QScrollBar>(kRowScrollBar)->setValue(0);
  Settle();
  EXPECT_EQ(Text(kValueEdit), "7.5");
}

// Tab in the last value edit scrolls a line while there are rows below, and then moves on;
// Shift+Tab in the first scrolls back.
TEST_F(RowScrolling, TabInTheEdgeValueEditsScrollsTheSessionRows) {
  OpenSix("Fit");
  ASSERT_EQ(OpenPage(), PageCommand::Fitting);
  auto* last = Control<QLineEdit>(kValueEdit + 3);
  PressTab(kValueEdit + 3, false);
  EXPECT_EQ(FirstName(), "b");
  EXPECT_TRUE(last->hasFocus());
  EXPECT_EQ(last->selectedText(), last->text());
  EXPECT_EQ(Control<QScrollBar>(kRowScrollBar)->value(), 1);
  PressTab(kValueEdit + 3, false);
  EXPECT_EQ(FirstName(), "c");
  PressTab(kValueEdit + 3, false);  // at the end the focus moves on
  EXPECT_EQ(FirstName(), "c");
  EXPECT_FALSE(last->hasFocus());

  PressTab(kValueEdit, true);
  EXPECT_EQ(FirstName(), "b");
  EXPECT_TRUE(Control(kValueEdit)->hasFocus());
  PressTab(kValueEdit, true);
  PressTab(kValueEdit, true);
  EXPECT_EQ(FirstName(), "a");
  EXPECT_FALSE(Control(kValueEdit)->hasFocus());
}

// A function of five independent variables: the range rows show three at a time, and their bar
// brings the others, on both pages that have the rows.
class RangeScrolling : public RowScrolling {
 protected:
  void DefineFive() {
    test::WriteFile("user/FitFunc/Five.fdf",
                    "[GENERAL INFORMATION]\nFunction Name=Five\nNumber Of Parameters=2\n"
                    "Function Form=Equations\nNumber Of Independent Variables=5\n"
                    "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\nNames=a,b\n"
                    "Initial Values=1(V),2(V)\n[FORMULA]\nf = a + b*(u + v + w + s + t)\n"
                    "[INDEPENDENT VARIABLES]\nu=\nv=\nw=\ns=\nt=\n"
                    "[DEPENDENT VARIABLES]\nf=\n");
    platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
    ini.SetValue("Category", "Mine", "FitFunc");
    ini.SetValue("Mine", "Five", "Five");
    ASSERT_TRUE(ini.Save("user/zave.ini"));
    Run(kGaussData);
    Run("zave.func$ = Five; zave.setdepend(f, S_B);"
        "zave.setindep(u, S_A); zave.setindep(v, S_A); zave.setindep(w, S_A);"
        "zave.setindep(s, S_A); zave.setindep(t, S_A);");
  }
};

TEST_F(RangeScrolling, EveryVariableIsShownAndReadBack) {
  DefineFive();
  // The script opens the simulation page (its menu command is for one variable only), the menu
  // the after-fitting page.
  struct RangePage {
    const char* name;
    PageCommand command;
    const char* screenshot;
  };
  const auto Reopen = [this](const RangePage& page) {
    if (Window() != nullptr && *page.name != '\0') {
      DiscardEditsWhenOffered();
      Run("zave.control(Clos)");
      Settle();
    }
    Open(page.name);
    if (*page.name != '\0') return;
    MenuItem(page.command)->trigger();
    Settle();
  };
  for (const RangePage page :
       {RangePage{"Simu", PageCommand::Simulate, "fitter-simulate-ranges-scrolled"},
        RangePage{"", PageCommand::AfterFit, "fitter-after-fit-ranges-scrolled"}}) {
    SCOPED_TRACE(testing::PrintToString(page.command));
    Reopen(page);
    ASSERT_EQ(OpenPage(), page.command);
    if (!Control<QRadioButton>(kAfterUniformX)->isChecked())
      Control<QRadioButton>(kAfterUniformX)->click();
    Settle();
    auto* bar = Control<QScrollBar>(kRangeScrollBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(Text(kRangeName), "u");
    EXPECT_EQ(Text(kRangeName + 2), "w");
    Type(kRangeBeginEdit, "-1");  // typed in view, then scrolled away: kept
    bar->setValue(2);
    Settle();
    EXPECT_EQ(Text(kRangeName), "w");
    EXPECT_EQ(Text(kRangeName + 2), "t");
    Type(kRangeBeginEdit + 2, "7");
    Type(kRangeEndEdit + 2, "9");
    platform::ui::SaveScreenshot(*Window(), page.screenshot);
    bar->setValue(1);
    Settle();
    EXPECT_EQ(Text(kRangeName + 1), "w");
    EXPECT_EQ(Text(kRangeName + 2), "s");
    bar->setValue(0);
    Settle();
    EXPECT_EQ(Text(kRangeBeginEdit), "-1");
    bar->setValue(2);
    Settle();
    EXPECT_EQ(Text(kRangeBeginEdit + 2), "7");
    // The last variable, typed while in view, reaches the curve's grid.
    MenuItem(PageCommand::BeforeFit)->trigger();
    Settle();
    ASSERT_EQ(OpenPage(), PageCommand::BeforeFit);
    Reopen(page);
    ASSERT_EQ(OpenPage(), page.command);
    bar = Control<QScrollBar>(kRangeScrollBar);
    EXPECT_EQ(Text(kRangeName), "u");  // a page built anew begins at the first variable
    EXPECT_EQ(Text(kRangeBeginEdit), "-1");
    bar->setValue(2);
    Settle();
    EXPECT_EQ(Text(kRangeBeginEdit + 2), "7");
    EXPECT_EQ(Text(kRangeEndEdit + 2), "9");
    DiscardEditsWhenOffered();
    Run("zave.control(Clos)");
    Settle();
  }
}

// The control page's rows have no value edits, and its Tab keys are the dialog's own.
TEST_F(RowScrolling, TabMovesOnOnTheControlPage) {
  OpenSix("Cont");
  ASSERT_EQ(OpenPage(), PageCommand::Control);
  PressTab(kDigitsList + 3, false);
  EXPECT_EQ(FirstName(), "a");
}

}  // namespace
}  // namespace kavolt::fit::ui
