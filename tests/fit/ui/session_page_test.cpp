// The Fitting Session page in the fitter's window.
#include "fit/pages/session_page.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <utility>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/parameter_rows.h"
#include "page_fixture.h"
#include "platform/ini_file.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::fit::ui {
namespace {

class SessionPageTest : public FitterPageTest {
 protected:
  void OpenSession() {
    OpenWithData();
    ASSERT_NE(Control(kSessionLog), nullptr);
  }

  static void TypeStart() {
    for (int r = 0; const char* value : {"0", "4", "2", "30"}) Type(kValueEdit + r++, value);
  }
};

TEST_F(SessionPageTest, IteratesLogsStepsBackAndEnds) {
  OpenSession();
  EXPECT_EQ(Window()->windowTitle(), "NonLinear Curve Fitting:  Fitting Session");
  EXPECT_TRUE(Text(kSessionLog).startsWith("Press 'Esc' key to stop fitting iterations"));
  TypeStart();
  Click(kIterationsButton);

  const QString log = Text(kSessionLog);
  EXPECT_TRUE(log.contains("(1)")) << log.toStdString();
  EXPECT_TRUE(log.contains("Levenberg-Marquardt"));
  EXPECT_TRUE(log.contains("Successfully progressed"));
  EXPECT_TRUE(log.contains("Reduced Chi-sqr = "));
  EXPECT_NEAR(Text(kValueEdit + 1).toDouble(), 5.006, 5e-4) << Text(kValueEdit + 1).toStdString();
  EXPECT_NEAR(Text(kErrorEdit + 1).toDouble(), 0.00407, 5e-6) << Text(kErrorEdit + 1).toStdString();
  EXPECT_NEAR(Number("zave.p2"), 5.005996784811844, 1e-9);
  platform::ui::SaveScreenshot(*Window(), "fitter-session-offscreen");

  Click(kChiSquareButton);  // the chi-square alone is the second run
  EXPECT_TRUE(Text(kSessionLog).contains("(2)--------------------------------Chi-Square"))
      << Text(kSessionLog).toStdString();

  Click(kHistoryBack);
  EXPECT_EQ(Text(kValueEdit + 1), "4");
  EXPECT_EQ(Number("zave.p2"), 4);
  Click(kHistoryForward);
  EXPECT_NEAR(Text(kValueEdit + 1).toDouble(), 5.006, 5e-4);

  Click(kDoneButton);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(OpenPage(), PageCommand::None);
  EXPECT_TRUE(Run("layer -c; type %Z").ends_with("S_B ZAVE1_B\n"));
  EXPECT_EQ(Data("ZAVE1_B").label, "Gauss fit of S_B");
}

// A run that cannot start says why on the screen, as a script hears it, and its block in the log
// shows no chi-square, since it computed none.
TEST_F(SessionPageTest, ARunThatCannotStartSaysWhyAndShowsNoChiSquare) {
  const std::string missing =
      "Error! Parameter(s) xc is(are) not properly initialized. Check their values.";
  OpenSession();
  test::ScriptedMessenger messages;
  for (int button : {kIterationsButton, kChiSquareButton}) {
    SCOPED_TRACE(button);
    for (int r = 0; const char* value : {"0", "--", "2", "30"}) Type(kValueEdit + r++, value);
    messages.asked.clear();
    Click(button);
    ASSERT_EQ(messages.asked.size(), 1U);
    EXPECT_EQ(messages.asked[0].text, missing);
    const QString log = Text(kSessionLog);
    const QString block = log.mid(log.lastIndexOf(QRegularExpression("\\(\\d+\\)-")));
    EXPECT_TRUE(block.contains(QString::fromStdString(missing))) << log.toStdString();
    EXPECT_FALSE(block.contains("Chi-sqr")) << log.toStdString();
    EXPECT_EQ(Number("zave.err"), static_cast<int>(FitError::Uninitialized));
  }
}

TEST_F(SessionPageTest, AFormulaThatCannotBeEvaluatedSaysSo) {
  test::WriteFile("user/FitFunc/Bad.fdf",
                  "[GENERAL INFORMATION]\nFunction Name=Bad\nNumber Of Parameters=2\n"
                  "Function Form=Expression\nNumber Of Independent Variables=1\n"
                  "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\nNames=a,b\n"
                  "Initial Values=1(V),2(V)\n[FORMULA]\na*x+*b)\n"
                  "[INDEPENDENT VARIABLES]\nx=\n[DEPENDENT VARIABLES]\ny=\n");
  platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
  ini.SetValue("Category", "Mine", "FitFunc");
  ini.SetValue("Mine", "Bad", "Bad");
  ASSERT_TRUE(ini.Save("user/zave.ini"));
  Run(kGaussData);
  Run("zave.func$ = Bad; zave.y1$ = S_B; zave.x1$ = S_A; try zave.control()");
  Settle();
  ASSERT_NE(Control(kSessionLog), nullptr);
  test::ScriptedMessenger messages;
  Click(kIterationsButton);
  ASSERT_EQ(messages.asked.size(), 1U);
  EXPECT_EQ(messages.asked[0].text, "cannot evaluate the formula of Bad");
  EXPECT_TRUE(Text(kSessionLog)
                  .endsWith("Levenberg-Marquardt------------------------\n"
                            "cannot evaluate the formula of Bad\n"))
      << Text(kSessionLog).toStdString();
}

// The log lasts while its session does: a page opened again in the same session shows it, one
// opened in a new session starts afresh, with its first run numbered (1).
TEST_F(SessionPageTest, ANewSessionStartsANewLog) {
  OpenSession();
  TypeStart();
  Click(kChiSquareButton);
  Click(kChiSquareButton);
  ASSERT_TRUE(Text(kSessionLog).contains("(2)"));
  MenuItem(PageCommand::Datasets)->trigger();
  Settle();
  MenuItem(PageCommand::Fitting)->trigger();
  Settle();
  EXPECT_TRUE(Text(kSessionLog).contains("(2)")) << Text(kSessionLog).toStdString();

  // Another function ends the session; the page opens on a new one.
  MenuItem(PageCommand::Datasets)->trigger();
  Settle();
  Run("zave.func$ = Lorentz");
  MenuItem(PageCommand::Fitting)->trigger();
  Settle();
  ASSERT_EQ(Session::Text("zave.func$"), "Lorentz");
  EXPECT_EQ(Text(kSessionLog), "Press 'Esc' key to stop fitting iterations\n");
  Click(kChiSquareButton);
  EXPECT_TRUE(Text(kSessionLog).contains("(1)----")) << Text(kSessionLog).toStdString();
  EXPECT_FALSE(Text(kSessionLog).contains("(3)")) << Text(kSessionLog).toStdString();
}

// BoxBOD's data from the first of its certified starts: the rate runs off to where the model no
// longer moves with it. The run goes through, and its block in the log says so beside the message.
TEST_F(SessionPageTest, ARunThatLeavesAParameterWithoutInfluenceLogsItsName) {
  const QString named = "Error 28036. Try setting parameter 'b' as fixed";
  OpenSession();
  Run("newsheet Box X Y; Box_X[1] = 1; Box_X[2] = 2; Box_X[3] = 3; Box_X[4] = 5; Box_X[5] = 7; "
      "Box_X[6] = 10; Box_Y[1] = 109; Box_Y[2] = 149; Box_Y[3] = 149; Box_Y[4] = 191; "
      "Box_Y[5] = 213; Box_Y[6] = 224");
  Run("zave.func$ = BoxLucas1; zave.y1$ = Box_Y; zave.x1$ = Box_X; zave.p1 = 1; zave.p2 = 1");
  MenuItem(PageCommand::Fitting)->trigger();
  Settle();
  test::ScriptedMessenger messages;
  Click(kIterationsButton);
  QString log = Text(kSessionLog);
  EXPECT_TRUE(log.contains("Successfully progressed")) << log.toStdString();
  EXPECT_TRUE(log.contains(named + "\n")) << log.toStdString();
  EXPECT_EQ(Text(kErrorEdit + 1), "--");  // its error is missing
  ASSERT_EQ(messages.asked.size(), 1U);
  EXPECT_EQ(messages.asked[0].text, named.toStdString());

  Click(kChiSquareButton);  // it inverts nothing, so it names nothing
  log = Text(kSessionLog);
  EXPECT_TRUE(log.contains("(2)")) << log.toStdString();
  EXPECT_EQ(log.count(named), 1) << log.toStdString();
}

// The session's total counts the rounds of either minimiser.
TEST_F(SessionPageTest, TheSessionsRoundsCountTheSimplexToo) {
  OpenSession();
  TypeStart();
  Click(kSimplexButton);
  const QString log = Text(kSessionLog);
  const QRegularExpressionMatch progressed =
      QRegularExpression("Successfully progressed (\\d+) rounds").match(log);
  ASSERT_TRUE(progressed.hasMatch()) << log.toStdString();
  EXPECT_TRUE(log.contains("Total " + progressed.captured(1) + " rounds in this session"))
      << log.toStdString();
}

TEST_F(SessionPageTest, LettersInAValueKeepTheOldValue) {
  OpenSession();
  TypeStart();
  Type(kValueEdit + 1, "abc");
  Click(kChiSquareButton);
  EXPECT_EQ(Number("zave.p4"), 30);
  EXPECT_NE(Number("zave.p2"), 0);
  EXPECT_TRUE(Text(kSessionLog).contains("Chi-Square"));
  EXPECT_FALSE(Text(kValueEdit + 1).contains("abc"));
}

// A value is in use once Enter is pressed in its box, or the box is left; what no double holds,
// or nothing at all, is refused in words, and the box shows the value in use again.
TEST_F(SessionPageTest, AValueIsTakenByEnterOrOnLeavingItsBoxAndARefusalIsSaid) {
  OpenSession();
  TypeStart();
  Click(kChiSquareButton);
  auto* centre = Control<QLineEdit>(kValueEdit + 1);
  centre->setFocus();
  Type(kValueEdit + 1, "4.50");
  QTest::keyClick(centre, Qt::Key_Return);
  EXPECT_EQ(Number("zave.p2"), 4.5);
  EXPECT_EQ(Text(kValueEdit + 1), "4.5");  // as the fit holds it
  struct Case {
    const char* typed;
    const char* shown;
    const char* said;
  };
  constexpr char kNoNumber[] = "Not a number: the value of xc stays.";
  for (const Case& refused :
       {Case{"1e309", "4.5",
             "\"1e309\" is beyond the range of doubles (at most about 1.8e308). The value of xc "
             "stays."},
        Case{"-1e309", "4.5",
             "\"-1e309\" is beyond the range of doubles (at most about 1.8e308). The value of xc "
             "stays."},
        Case{"", "4.5", kNoNumber}}) {
    centre->setFocus();
    centre->selectAll();
    QTest::keyClick(centre, Qt::Key_Backspace);
    QTest::keyClicks(centre, refused.typed);
    Control(kValueEdit + 2)->setFocus();  // leaves the box
    EXPECT_EQ(Number("zave.p2"), 4.5) << refused.typed;
    EXPECT_EQ(Text(kValueEdit + 1), refused.shown) << refused.typed;
    EXPECT_EQ(Control<QLineEdit>(kValueEdit + 1)->cursorPosition(), 0) << refused.typed;
    EXPECT_EQ(Text(kStatusLine), refused.said) << refused.typed;
    if (refused.typed == std::string_view("1e309"))
      platform::ui::SaveScreenshot(*Window(), "fitter-session-beyond-doubles");
  }
  Control(kValueEdit + 2)->setFocus();
  Type(kValueEdit + 2, "2.5");
  Control(kValueEdit + 1)->setFocus();
  EXPECT_EQ(Number("zave.p3"), 2.5);
  EXPECT_NE(Text(kStatusLine), kNoNumber);
}

// A switch changed elsewhere, as the parameter dialog or a script changes it, is not set back by
// the page's box that still shows it as it was: the page takes only what was changed on it.
TEST_F(SessionPageTest, ASwitchChangedElsewhereHoldsInTheNextRun) {
  OpenSession();
  TypeStart();
  Click(kChiSquareButton);
  Run("zave.v3 = 0");
  Click(kChiSquareButton);
  EXPECT_EQ(Number("zave.v3"), 0);
}

// The boxes of a row are named by its parameter and their column, for a screen reader.
TEST_F(SessionPageTest, TheBoxesOfARowAreNamedByItsParameterAndColumn) {
  OpenSession();
  for (const auto& [id, name] :
       {std::pair{kValueEdit + 0, "y0 Value"}, std::pair{kVaryBox + 1, "xc Vary?"},
        std::pair{kErrorEdit + 2, "w Error"}, std::pair{kDependencyEdit + 3, "A Dependency"},
        std::pair{int{kHistoryBack}, "Back to the earlier values"}})
    EXPECT_EQ(Control(id)->accessibleName(), name) << id;
}

TEST_F(SessionPageTest, EscapeStopsTheIterations) {
  OpenSession();
  TypeStart();
  // The key waits in the queue until the run's first stop check takes it.
  QCoreApplication::postEvent(Control(kIterationsButton),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  Click(kIterationsButton);
  const QString log = Text(kSessionLog);
  EXPECT_TRUE(log.contains("Stopped as requested.")) << log.toStdString();
  EXPECT_TRUE(log.contains("Chi-sqr is not reduced.")) << log.toStdString();

  Click(kIterationsButton);  // the next run is not stopped by the old request
  EXPECT_TRUE(Text(kSessionLog).contains("(2)"));
  EXPECT_EQ(Text(kSessionLog).count("Stopped as requested."), 1);
}

}  // namespace
}  // namespace kavolt::fit::ui
