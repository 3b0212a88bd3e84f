// The application's command window, worksheets and menus as a person uses them.
#include <optional>
#include <string>
#include <utility>

#include "journeys/support/colours.h"
#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class ShellUse : public Journey {
 protected:
  Program& StartWith(std::string_view statements) { return StartKavoltWith(statements); }
};

// The worksheet that the first statement opens must not take the statements typed after it.
TEST_F(ShellUse, StatementsTypedAfterOneThatOpensAWindowStayInTheCommandWindow) {
  Program& kavolt = StartWith("newsheet W A\nW_A[1] = 42\nx = 7\n");
  Expect(kavolt, {"table", "W"});
  EXPECT_EQ(Evaluate(kavolt, "W_A[1]"), "42");
  EXPECT_EQ(Evaluate(kavolt, "x"), "7");
}

TEST_F(ShellUse, AColumnTypedWithEnterKeepsEveryValue) {
  Program& kavolt = StartWith("newsheet S A B\n");
  Step("type a column into the worksheet");
  FocusOn(kavolt, {"table", "S"});
  You().Key("ctrl+Home");
  You().Type("1\n2\n3\n");
  Step("type a row with Tab");
  You().Type("4\t5\t");
  EXPECT_EQ(Evaluate(kavolt, "S_A[1] * 100 + S_A[2] * 10 + S_A[3]"), "123");
  EXPECT_EQ(Evaluate(kavolt, "S_A[4] * 10 + S_B[4]"), "45");
}

// A paste runs as it was written: a megabyte of lines runs every one, and a statement longer than
// the 32767 characters that a line of text takes by default runs whole, up to its last statement.
// A statement typed while it runs waits for its last line.
TEST_F(ShellUse, APasteOfManyLinesAndALongStatementRunsWhole) {
  constexpr int kLines = 100'000;  // of ten characters: a megabyte
  constexpr int kTerms = 10'000;   // of four characters: a statement of 40,000
  // The build with the sanitizers runs a megabyte of statements for most of a minute.
  constexpr auto kPasteRuns = std::chrono::minutes(3);
  std::string text = "n = 0\n";
  for (int i = 0; i < kLines; ++i) text += "n = n + 1\n";
  text += "x = 1";
  for (int i = 0; i < kTerms; ++i) text += " + 1";
  text += "; b = 123456789";
  test::WriteFile(Folder() / "paste.txt", text);
  Program& kavolt = StartKavolt();
  Step("copy the text from the editor");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(paste.txt)\n");
  ExpectKeyboardIn(kavolt, {"frame", "paste.txt"});
  You().Key("ctrl+a");
  You().Key("ctrl+c");
  Step("paste it into the Statement line and run it");
  RaiseKavolt(kavolt);
  FocusOn(kavolt, {"text", "Statement"});
  You().Key("ctrl+v");
  You().Key("Return");
  Step("type a statement while the paste runs");
  You().Type("after = n; later = b\n");
  EXPECT_EQ(Evaluate(kavolt, "after", kPasteRuns), std::to_string(kLines));
  EXPECT_EQ(Evaluate(kavolt, "later"), "123456789");
  EXPECT_EQ(Evaluate(kavolt, "n"), std::to_string(kLines));
  EXPECT_EQ(Evaluate(kavolt, "x * 1000000000 + b"),
            std::to_string((kTerms + 1) * 1000000000LL + 123456789));
}

// Statements typed while a long one runs, and as it ends by opening a window, run after it, each
// whole and in the order typed: the keys that come as it ends wait behind those that it held, and
// all of them stay with the command line.
TEST_F(ShellUse, StatementsTypedAsALongOneEndsRunWholeInTheirOrder) {
  constexpr int kTyped = 16;  // statements: half while it runs, half as it ends
  Program& kavolt = StartKavolt();
  Step("open the code editor, which looks at the keys as statements run");
  test::WriteFile(Folder() / "notes.txt", "");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(notes.txt)\n");
  ExpectKeyboardIn(kavolt, {"frame", "notes.txt"});
  RaiseKavolt(kavolt);
  Step("start a statement that runs until it is let go, then opens a worksheet");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type(
      "ended = 0; done = 0; for (; file.exists(go.txt) == 0; ) {}; newsheet W A; ended = 1\n");
  Expect(kavolt, {"label", kStatementRuns});
  Step("type statements while it runs, let it go and type on");
  // Each counts only after the one before it, and the first only after the long one.
  for (int i = 0; i < kTyped; ++i) {
    if (i == kTyped / 2) test::WriteFile(Folder() / "go.txt", "");
    const std::string done = std::to_string(i);
    You().Type(i == 0 ? "if (ended == 1 && done == 0) done = 1\n"
                      : "if (done == " + done + ") done = " + std::to_string(i + 1) + "\n");
  }
  Expect(kavolt, {"table", "W"});
  EXPECT_EQ(Evaluate(kavolt, "done"), std::to_string(kTyped));
}

// A main window shrunk to the least and given its size back gives the command window its height
// back: the log is as tall as it was.
TEST_F(ShellUse, TheCommandWindowComesBackAsTallAfterTheMainWindowWasShrunk) {
  constexpr int kGrip = 4;  // pixels from the window's corner into the status bar's size grip
  constexpr int kSmall = 50;
  Program& kavolt = StartKavolt();
  const std::optional<Box> log = Expect(kavolt, {"text", "Results"}).Place();
  const std::optional<Box> frame = Expect(kavolt, {"frame", "Kavolt 1.0"}).Place();
  ASSERT_TRUE(log && frame);
  const auto frameSize = [&] {
    const std::optional<Box> now = Expect(kavolt, {"frame", "Kavolt 1.0"}).Place();
    return now ? std::pair{now->width, now->height} : std::pair{0, 0};
  };
  Step("shrink the main window by its size grip to 50 by 50");
  You().Drag(frame->x + frame->width - kGrip, frame->y + frame->height - kGrip, frame->x + kSmall,
             frame->y + kSmall);
  std::pair<int, int> small;
  ExpectState(
      [&] {
        small = frameSize();
        return small.first < frame->width && small.second < frame->height;
      },
      "the main window to be small");
  Step("drag the grip back to where it was");
  You().Drag(frame->x + small.first - kGrip, frame->y + small.second - kGrip,
             frame->x + frame->width - kGrip, frame->y + frame->height - kGrip);
  ExpectState(
      [&] {
        return frameSize() == std::pair{frame->width, frame->height};
      },
      "the main window to have its size back");
  ExpectState(
      [&] {
        const std::optional<Box> now = Expect(kavolt, {"text", "Results"}).Place();
        return now && now->height == log->height && now->y == log->y;
      },
      "the log to be " + std::to_string(log->height) + " pixels tall again");
}

// What the fitter makes from its own window shows at once: after Done the graph has the fitted
// curve, with no statement typed after it.
TEST_F(ShellUse, TheFittedCurveShowsInTheGraphAfterDone) {
  Program& kavolt = StartWith(
      "newsheet L X Y; for (i=1; i<=41; i+=1) { L_X[i] = i; L_Y[i] = 2 + 10*exp(-((i-21)/4)^2/2) }"
      "; wks.c1 = 2; wks.c2 = 2; worksheet -p\n"
      "zave.func$ = Gauss; zave.y1$ = L_Y; zave.x1$ = L_X; zave.p1 = 1; zave.p2 = 20; "
      "zave.p3 = 3; zave.p4 = 20; zave.control(Fit)\n");
  Accessible graph = Expect(kavolt, {"", "Graph1 picture"});
  Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Fitting Session"});
  std::optional<Box> place = graph.Place();
  ASSERT_TRUE(place);
  Step("fit and end the session");
  for (int i = 0; i < 3; ++i) ClickOn(kavolt, {"push button", "1 Iter."});
  ClickOn(kavolt, {"push button", "Done"});
  ExpectState([&] { return ShowsARedPeak(Screen(), *place); }, "the fitted curve in Graph1");
}

// Whether any red, the colour of a graph's second plot, shows in the picture's rows from `top` to
// `bottom`, given as parts of its height.
bool ShowsRed(const Desktop& screen, const Box& picture, double top, double bottom) {
  for (int y = picture.y + int(picture.height * top); y < picture.y + picture.height * bottom;
       ++y) {
    for (int x = picture.x; x < picture.x + picture.width; ++x) {
      if (IsRed(screen.ColourAt(x, y))) return true;
    }
  }
  return false;
}

// A statement that changes a plotted column shows in the graph at once: the point it raises
// appears near the top of the picture.
TEST_F(ShellUse, AStatementThatChangesAPlottedColumnShowsInTheGraph) {
  Program& kavolt = StartWith(
      "newsheet L X Y Z; for (i=1; i<=41; i+=1) { L_X[i] = i; L_Y[i] = i; L_Z[i] = 1 }"
      "; wks.c1 = 2; wks.c2 = 3; worksheet -p\n");
  const Accessible graph = Expect(kavolt, {"", "Graph1 picture"});
  const std::optional<Box> place = graph.Place();
  ASSERT_TRUE(place);
  ExpectState(
      [&] { return ShowsRed(Screen(), *place, 0.5, 1) && !ShowsRed(Screen(), *place, 0, 0.34); },
      "the second plot's points along the bottom of Graph1");
  Step("raise one point of the second plot");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("L_Z[21] = 40\n");
  ExpectState([&] { return ShowsRed(Screen(), *place, 0, 0.34); },
              "the raised point near the top of Graph1");
}

// The worksheet's menus and the main window's tool buttons each do what their text says.
TEST_F(ShellUse, TheWorksheetsMenusAndTheToolButtonsDoWhatTheySay) {
  Program& kavolt = StartWith("newsheet S A B; S_A[1] = 1; S_B[1] = 2\n");
  Step("choose cell B1");
  FocusOn(kavolt, {"table", "S"});
  You().Key("ctrl+Home");
  You().Key("Right");
  PickMenu(kavolt, {"Edit", "Clear"});
  PickMenu(kavolt, {"Column", "Add New Columns"});
  EXPECT_EQ(Evaluate(kavolt, "S_A[1] * 10 + (S_B[1] == 2)"), "10");
  EXPECT_EQ(Evaluate(kavolt, "wks.ncols"), "3");

  Step("make one window of each kind with the tool buttons");
  for (const char* button : {"Worksheet", "Graph", "Matrix"}) {
    ClickOn(kavolt, {"push button", button});
  }
  EXPECT_EQ(Evaluate(kavolt, "(exist(Data1) > 0) + (exist(Graph1) > 0) + (exist(Matrix1) > 0)"),
            "3");
  ClickOn(kavolt, {"push button", "Notes"});
  Expect(kavolt, {"", "Notes1"});
  Step("run a script picked with Run Script");
  test::WriteFile(Folder() / "seven.kgs", "picked = 7\n");
  ClickOn(kavolt, {"push button", "Run Script"});
  ExpectKeyboardIn(kavolt, {"dialog", "Run Script"});
  You().Type((Folder() / "seven.kgs").string() + "\n");
  ExpectGone(kavolt, {"dialog", "Run Script"});
  EXPECT_EQ(Evaluate(kavolt, "picked"), "7");
  Step("hide and show the command window");
  ClickOn(kavolt, {"check box", "Command Window"});
  ExpectGone(kavolt, {"text", "Statement"});
  ClickOn(kavolt, {"check box", "Command Window"});
  Expect(kavolt, {"text", "Statement"});
  Step("hide and show the tool bar");
  PickMenu(kavolt, {"View", "Toolbar"});
  ExpectGone(kavolt, {"push button", "Matrix"});
  PickMenu(kavolt, {"View", "Toolbar"});
  Expect(kavolt, {"push button", "Matrix"});
}

// A graph's File > Close asks before its data go, and Yes takes the window and its data away.
TEST_F(ShellUse, AGraphClosedFromItsMenuGoesWithItsData) {
  Program& kavolt =
      StartWith("newsheet L X Y; L_X[1] = 1; L_Y[1] = 1; wks.c1 = 2; wks.c2 = 2; worksheet -p\n");
  Expect(kavolt, {"", "Graph1 picture"});
  ClickOn(kavolt, {"", "Graph1 picture"});
  PickMenu(kavolt, {"File", "Close"});
  ExpectKeyboardIn(kavolt, {"alert", ""});
  ClickOn(kavolt, {"push button", "Yes"});
  ExpectGone(kavolt, {"", "Graph1 picture"});
  EXPECT_EQ(Evaluate(kavolt, "exist(Graph1) * 10 + exist(L)"), "2");
}

TEST_F(ShellUse, TheToolsMenuOpensTheCurveFitter) {
  Program& kavolt = StartKavolt();
  Step("open the fitter from the menu");
  PickMenu(kavolt, {"Tools", "Curve Fitter..."});
  Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Select Function"});
}

}  // namespace
}  // namespace kavolt::journey
