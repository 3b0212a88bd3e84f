// The Fitting Session page in the fitter's window.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <utility>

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
    ASSERT_NE(Control(326), nullptr);
  }

  static void TypeStart() {
    for (int r = 0; const char* value : {"0", "4", "2", "30"}) Type(1021 + r++, value);
  }
};

TEST_F(SessionPageTest, IteratesLogsStepsBackAndEnds) {
  OpenSession();
  EXPECT_EQ(Window()->windowTitle(), "NonLinear Curve Fitting:  Fitting Session");
  EXPECT_TRUE(Text(326).startsWith("Press 'Esc' key to stop fitting iterations"));
  TypeStart();
  Click(345);

  const QString log = Text(326);
  EXPECT_TRUE(log.contains("(1)")) << log.toStdString();
  EXPECT_TRUE(log.contains("Levenberg-Marquardt"));
  EXPECT_TRUE(log.contains("Successfully progressed"));
  EXPECT_TRUE(log.contains("Reduced Chi-sqr = "));
  EXPECT_NEAR(Text(1022).toDouble(), 5.006, 5e-4) << Text(1022).toStdString();
  EXPECT_NEAR(Text(1032).toDouble(), 0.00407, 5e-6) << Text(1032).toStdString();
  EXPECT_NEAR(Number("zave.p2"), 5.005996784811844, 1e-9);
  platform::ui::SaveScreenshot(*Window(), "fitter-session-offscreen");

  Click(306);  // the chi-square alone is the second run
  EXPECT_TRUE(Text(326).contains("(2)--------------------------------Chi-Square"))
      << Text(326).toStdString();

  Click(405);
  EXPECT_EQ(Text(1022), "4");
  EXPECT_EQ(Number("zave.p2"), 4);
  Click(406);
  EXPECT_NEAR(Text(1022).toDouble(), 5.006, 5e-4);

  Click(343);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Number("zave.isdialogopen"), 0);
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
  for (int button : {345, 306}) {
    SCOPED_TRACE(button);
    for (int r = 0; const char* value : {"0", "--", "2", "30"}) Type(1021 + r++, value);
    messages.asked.clear();
    Click(button);
    ASSERT_EQ(messages.asked.size(), 1U);
    EXPECT_EQ(messages.asked[0].text, missing);
    const QString log = Text(326);
    const QString block = log.mid(log.lastIndexOf(QRegularExpression("\\(\\d+\\)-")));
    EXPECT_TRUE(block.contains(QString::fromStdString(missing))) << log.toStdString();
    EXPECT_FALSE(block.contains("Chi-sqr")) << log.toStdString();
    EXPECT_EQ(Number("zave.err"), 28051);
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
  ASSERT_NE(Control(326), nullptr);
  test::ScriptedMessenger messages;
  Click(345);
  ASSERT_EQ(messages.asked.size(), 1U);
  EXPECT_EQ(messages.asked[0].text, "cannot evaluate the formula of Bad");
  EXPECT_TRUE(
      Text(326).endsWith("Levenberg-Marquardt------------------------\n"
                         "cannot evaluate the formula of Bad\n"))
      << Text(326).toStdString();
}

// The log lasts while its session does: a page opened again in the same session shows it, one
// opened in a new session starts afresh, with its first run numbered (1).
TEST_F(SessionPageTest, ANewSessionStartsANewLog) {
  OpenSession();
  TypeStart();
  Click(306);
  Click(306);
  ASSERT_TRUE(Text(326).contains("(2)"));
  MenuItem(911)->trigger();
  Settle();
  MenuItem(907)->trigger();
  Settle();
  EXPECT_TRUE(Text(326).contains("(2)")) << Text(326).toStdString();

  // Another function ends the session; the page opens on a new one.
  MenuItem(911)->trigger();
  Settle();
  Run("zave.func$ = Lorentz");
  MenuItem(907)->trigger();
  Settle();
  ASSERT_EQ(Session::Text("zave.func$"), "Lorentz");
  EXPECT_EQ(Text(326), "Press 'Esc' key to stop fitting iterations\n");
  Click(306);
  EXPECT_TRUE(Text(326).contains("(1)----")) << Text(326).toStdString();
  EXPECT_FALSE(Text(326).contains("(3)")) << Text(326).toStdString();
}

// The session's total counts the rounds of either minimiser.
TEST_F(SessionPageTest, TheSessionsRoundsCountTheSimplexToo) {
  OpenSession();
  TypeStart();
  Click(304);
  const QString log = Text(326);
  const QRegularExpressionMatch progressed =
      QRegularExpression("Successfully progressed (\\d+) rounds").match(log);
  ASSERT_TRUE(progressed.hasMatch()) << log.toStdString();
  EXPECT_TRUE(log.contains("Total " + progressed.captured(1) + " rounds in this session"))
      << log.toStdString();
}

TEST_F(SessionPageTest, LettersInAValueKeepTheOldValue) {
  OpenSession();
  TypeStart();
  Type(1022, "abc");
  Click(306);
  EXPECT_EQ(Number("zave.p4"), 30);
  EXPECT_NE(Number("zave.p2"), 0);
  EXPECT_TRUE(Text(326).contains("Chi-Square"));
  EXPECT_FALSE(Text(1022).contains("abc"));
}

// A value is in use once Enter is pressed in its box, or the box is left; what no double holds,
// or nothing at all, is refused in words, and the box shows the value in use again.
TEST_F(SessionPageTest, AValueIsTakenByEnterOrOnLeavingItsBoxAndARefusalIsSaid) {
  OpenSession();
  TypeStart();
  Click(306);
  auto* centre = Control<QLineEdit>(1022);
  centre->setFocus();
  Type(1022, "4.50");
  QTest::keyClick(centre, Qt::Key_Return);
  EXPECT_EQ(Number("zave.p2"), 4.5);
  EXPECT_EQ(Text(1022), "4.5");  // as the fit holds it
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& refused : {Case{"1e309", "4.5"}, Case{"", "4.5"}}) {
    centre->setFocus();
    centre->selectAll();
    QTest::keyClick(centre, Qt::Key_Backspace);
    QTest::keyClicks(centre, refused.typed);
    Control(1023)->setFocus();  // leaves the box
    EXPECT_EQ(Number("zave.p2"), 4.5) << refused.typed;
    EXPECT_EQ(Text(1022), refused.shown) << refused.typed;
    EXPECT_EQ(Control<QLineEdit>(1022)->cursorPosition(), 0) << refused.typed;
    EXPECT_EQ(Text(917), "Not a number: the value of xc stays.") << refused.typed;
  }
  Control(1023)->setFocus();
  Type(1023, "2.5");
  Control(1022)->setFocus();
  EXPECT_EQ(Number("zave.p3"), 2.5);
  EXPECT_NE(Text(917), "Not a number: the value of xc stays.");
}

// A switch changed elsewhere, as the parameter dialog or a script changes it, is not set back by
// the page's box that still shows it as it was: the page takes only what was changed on it.
TEST_F(SessionPageTest, ASwitchChangedElsewhereHoldsInTheNextRun) {
  OpenSession();
  TypeStart();
  Click(306);
  Run("zave.v3 = 0");
  Click(306);
  EXPECT_EQ(Number("zave.v3"), 0);
}

// The boxes of a row are named by its parameter and their column, for a screen reader.
TEST_F(SessionPageTest, TheBoxesOfARowAreNamedByItsParameterAndColumn) {
  OpenSession();
  for (const auto& [id, name] :
       {std::pair{1021, "y0 Value"}, std::pair{1012, "xc Vary?"}, std::pair{1033, "w Error"},
        std::pair{1044, "A Dependency"}, std::pair{405, "Back to the earlier values"}})
    EXPECT_EQ(Control(id)->accessibleName(), name) << id;
}

TEST_F(SessionPageTest, EscapeStopsTheIterations) {
  OpenSession();
  TypeStart();
  // The key waits in the queue until the run's first stop check takes it.
  QCoreApplication::postEvent(Control(345),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  Click(345);
  const QString log = Text(326);
  EXPECT_TRUE(log.contains("Stopped as requested.")) << log.toStdString();
  EXPECT_TRUE(log.contains("Chi-sqr is not reduced.")) << log.toStdString();

  Click(345);  // the next run is not stopped by the old request
  EXPECT_TRUE(Text(326).contains("(2)"));
  EXPECT_EQ(Text(326).count("Stopped as requested."), 1);
}

}  // namespace
}  // namespace kavolt::fit::ui
