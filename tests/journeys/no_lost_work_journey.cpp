// The slips that would lose a session's work: a statement that never ends, quitting or closing
// windows that hold data, and a value that a cell cannot keep.
#include <csignal>
#include <functional>
#include <string>

#include "journeys/support/editor_journey.h"
#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

using namespace std::chrono_literals;

constexpr char kEndless[] = "for (i=1; i>=1; i+=1) { x = i }\n";  // the typo: >= for <=
constexpr auto kStopWithin = 1s;
// Pixels from a frame's corner to the middle of its close box, and from a pane's top to its title.
constexpr int kCloseBoxInset = 10;

class NoLostWork : public Journey {
 protected:
  void ExpectStatementFocused(const Program& kavolt) {
    ExpectState(
        [&] {
          return Expect(kavolt, {"text", "Statement"}).Focused();
        },
        "the keys in the Statement line");
  }

  // The close box at the right end of the title bar that the window manager puts above the
  // main window.
  void CloseTheMainWindow(const Program& kavolt) {
    Step("click the main window's close box");
    const std::optional<Box> place = Expect(kavolt, {"frame", "Kavolt 1.0"}).Place();
    ASSERT_TRUE(place);
    You().Click(place->x + place->width - kCloseBoxInset, place->y - kCloseBoxInset);
  }
};

// Escape, or Ctrl+Break, stops a statement that would never end; what it did stays, and the next
// statement runs.
TEST_F(NoLostWork, AStopKeyEndsAStatementThatNeverEnds) {
  for (const char* key : {"Escape", "ctrl+Pause"}) {
    SCOPED_TRACE(key);
    Program& kavolt = StartKavoltWith(kEndless);
    Step("see that it runs");
    Expect(kavolt, {"label", kStatementRuns});
    Step(std::string("press ") + key);
    You().Key(key);
    Expect(kavolt, {"label", "Ready"}, kStopWithin);
    EXPECT_EQ(Evaluate(kavolt, "x > 1"), "1");
    kavolt.Itself().Signal(SIGTERM);
    ASSERT_TRUE(kavolt.Itself().WaitForExit(kPatience));
  }
}

// A termination signal ends the program during a long statement as it does when it is idle.
TEST_F(NoLostWork, TerminationEndsALongStatementAtOnce) {
  Program& kavolt =
      StartKavoltWith("newsheet W A; W_A[1] = 1\nfor (i=1; i<=2e9; i+=1) { x = i }\n");
  Expect(kavolt, {"label", kStatementRuns});
  Step("terminate the program");
  kavolt.Itself().Signal(SIGTERM);
  EXPECT_EQ(kavolt.Itself().WaitForExit(kStopWithin), 0);
}

// Quitting with a worksheet of data asks once; Cancel keeps every window, Yes quits.
TEST_F(NoLostWork, QuittingAsksBeforeTheDataGo) {
  Program& kavolt = StartKavoltWith("newsheet W A; W_A[1] = 1; newsheet V A\n");
  Expect(kavolt, {"table", "V"});
  CloseTheMainWindow(kavolt);
  ExpectKeyboardIn(kavolt, {"alert", ""});
  Expect(kavolt, {"label", "Quit Kavolt? The data of 1 window is not kept and will be lost."});
  ClickOn(kavolt, {"push button", "Cancel"});
  ExpectGone(kavolt, {"alert", ""});
  EXPECT_EQ(Evaluate(kavolt, "W_A[1] + (exist(V) > 0)"), "2");
  CloseTheMainWindow(kavolt);
  ExpectKeyboardIn(kavolt, {"alert", ""});
  ClickOn(kavolt, {"push button", "Yes"});
  EXPECT_EQ(kavolt.Itself().WaitForExit(kPatience), 0);
}

// A statement's exit is the script's own decision: it asks nothing.
TEST_F(NoLostWork, AnExitStatementAsksNothing) {
  Program& kavolt = StartKavoltWith("newsheet W A; W_A[1] = 1\nexit\n");
  EXPECT_EQ(kavolt.Itself().WaitForExit(kPatience), 0);
}

// Closing notes that hold text asks, as the other windows do.
TEST_F(NoLostWork, NotesWithTextAskBeforeTheyClose) {
  Program& kavolt = StartKavolt();
  ClickOn(kavolt, {"push button", "Notes"});
  Step("write a note");
  FocusOn(kavolt, {"", "Notes1"});
  You().Type("keep this");
  Step("click the close box on the notes window's title");
  const std::optional<Box> place = Expect(kavolt, {"frame", "Notes1"}).Place();
  ASSERT_TRUE(place);
  You().Click(place->x + place->width - kCloseBoxInset, place->y + kCloseBoxInset);
  ExpectKeyboardIn(kavolt, {"alert", ""});
  Expect(kavolt, {"label", "Delete the window Notes1 and its text?"});
  ClickOn(kavolt, {"push button", "No"});
  ExpectGone(kavolt, {"alert", ""});
  Expect(kavolt, {"", "Notes1"});
}

// Close All asks once for all the windows, and Cancel keeps them.
TEST_F(NoLostWork, CloseAllAsksOnce) {
  constexpr char kAllThree[] = "(exist(A1) > 0) + (exist(A2) > 0) + (exist(M1) > 0)";
  Program& kavolt = StartKavoltWith("newsheet A1 A; newsheet A2 A; win -t matrix matrix M1\n");
  Expect(kavolt, {"table", "M1"});
  PickMenu(kavolt, {"Window", "Close All"});
  ExpectKeyboardIn(kavolt, {"alert", ""});
  Expect(kavolt, {"label", "Close all 3 windows and delete their data?"});
  ClickOn(kavolt, {"push button", "Cancel"});
  ExpectGone(kavolt, {"alert", ""});
  EXPECT_EQ(Evaluate(kavolt, kAllThree), "3");
  PickMenu(kavolt, {"Window", "Close All"});
  ExpectKeyboardIn(kavolt, {"alert", ""});
  ClickOn(kavolt, {"push button", "Yes"});
  ExpectGone(kavolt, {"alert", ""});
  EXPECT_EQ(Evaluate(kavolt, kAllThree), "0");
}

// Enter answers a question that loses data with the answer that keeps it: quitting, Close All,
// and closing notes with text or a worksheet each keep everything after a reflexive Enter.
TEST_F(NoLostWork, EnterOnAQuestionThatLosesDataKeepsIt) {
  Program& kavolt = StartKavoltWith("newsheet W A; W_A[1] = 1\n");
  Expect(kavolt, {"table", "W"});
  ClickOn(kavolt, {"push button", "Notes"});
  FocusOn(kavolt, {"", "Notes1"});
  You().Type("keep this");
  const auto closeWindow = [&](const Query& window) {
    FocusOn(kavolt, window);
    PickMenu(kavolt, {"File", "Close"});
  };
  const struct {
    std::string asking;
    std::function<void()> ask;
    std::string question;
  } questions[] = {
      {"quit", [&] { CloseTheMainWindow(kavolt); },
       "Quit Kavolt? The data of 2 windows are not kept and will be lost."},
      {"close all",
       [&] {
         PickMenu(kavolt, {"Window", "Close All"});
       },
       "Close all 2 windows and delete their data?"},
      {"close the notes",
       [&] {
         closeWindow({"", "Notes1"});
       },
       "Delete the window Notes1 and its text?"},
      {"close the worksheet",
       [&] {
         closeWindow({"table", "W"});
       },
       "Delete the window W and its data?"},
  };
  for (const auto& [asking, ask, question] : questions) {
    Step(asking + ", and press Enter on the question");
    ask();
    ExpectKeyboardIn(kavolt, {"alert", ""});
    Expect(kavolt, {"label", question});
    if (asking == "quit") Picture(kavolt, {"alert", ""}, "quit-question");
    You().Key("Return");
    ExpectGone(kavolt, {"alert", ""});
  }
  Expect(kavolt, {"", "Notes1"});
  EXPECT_EQ(Evaluate(kavolt, "W_A[1]"), "1");
}

// A typed value that a cell cannot keep is refused in words, and the old value stays.
TEST_F(NoLostWork, ACellSaysWhyItRefusesAValue) {
  Program& kavolt = StartKavoltWith("newsheet S A; S_A[1] = 5; win -t matrix matrix M1\n");
  const struct {
    std::string window;
    std::string typed;
    std::string reason;
  } kCases[] = {
      {"S", "1e400",
       "\"1e400\" is beyond the range of doubles (at most about 1.8e308). The cell keeps its "
       "value."},
      {"M1", "abc",
       "A matrix cell takes numbers only, and \"abc\" is none. The cell keeps its value."},
  };
  for (const auto& c : kCases) {
    Step("type " + c.typed + " into " + c.window);
    FocusOn(kavolt, {"table", c.window});
    You().Key("ctrl+Home");
    You().Type(c.typed + "\n");
    Expect(kavolt, {"label", c.reason});
  }
  EXPECT_EQ(Evaluate(kavolt, "S_A[1]"), "5");
}

// The keyboard reaches the Statement line from a worksheet by the pane's command, and by a press on
// the pane's name.
TEST_F(NoLostWork, TheCommandWindowsKeyBringsTheKeysToTheStatementLine) {
  Program& kavolt = StartKavoltWith("newsheet S A\n");
  FocusOn(kavolt, {"table", "S"});
  Step("press the pane's key and type");
  You().Key("alt+3");
  ExpectStatementFocused(kavolt);
  EXPECT_EQ(Evaluate(kavolt, "exist(S)"), "2");
  Step("press the pane's name");
  FocusOn(kavolt, {"table", "S"});
  const std::optional<Box> pane = Expect(kavolt, {"frame", "Command Window"}).Place();
  ASSERT_TRUE(pane);
  You().Click(pane->x + pane->width / 4, pane->y + kCloseBoxInset);
  ExpectStatementFocused(kavolt);
}

// The start-up tip has the keys, on Close, and Escape closes it; the keys are then in the
// Statement line.
TEST_F(NoLostWork, TheTipOfTheDayTakesTheKeysAndEscapeClosesIt) {
  Program& kavolt = StartKavolt({}, true);
  ExpectKeyboardIn(kavolt, {"dialog", "Tip of the Day"});
  ExpectState(
      [&] {
        return Expect(kavolt, {"push button", "Close", "Tip of the Day"}).Focused();
      },
      "the keys on Close");
  You().Key("Escape");
  ExpectGone(kavolt, {"dialog", "Tip of the Day"});
  ExpectStatementFocused(kavolt);
  You().Type("file.open(typed.txt,1); file.lwrite(\"here\"); file.close()\n");
  ExpectState([&] { return std::filesystem::exists(Folder() / "typed.txt"); },
              "the typed statement to write its file");
}

class UnsavedEdits : public EditorJourneyBase {
 protected:
  // Another program writes the file, with a later time than the editor read; the person then
  // moves over the editor's text, which lets it look at its files again.
  void ChangeOutside(const Program& kavolt, const std::string& file, std::string_view text) {
    Step("another program changes " + file);
    const auto before = std::filesystem::last_write_time(Folder() / file);
    test::WriteFile(Folder() / file, text);
    std::filesystem::last_write_time(Folder() / file, before + std::chrono::seconds(5));
    std::optional<Accessible> view = kavolt.Find({"frame", file + "*"});
    if (!view) view = kavolt.Find({"frame", file});
    if (const auto place = view ? view->Place() : std::nullopt) {
      You().MoveTo(place->CentreX(), place->CentreY());
      You().MoveTo(place->CentreX() + 1, place->CentreY());
    }
  }
};

// A file changed behind the editor's back while it has unsaved edits: the default answer keeps
// them, and a reload is a step that Undo takes back.
TEST_F(UnsavedEdits, AReloadOverThemKeepsThemByDefaultOrUndoBringsThemBack) {
  Program& kavolt = OpenInEditor("a.txt", "one\n");
  You().Type("edited ");
  ExpectCaret(kavolt, "Ln 1, Col 8");
  ChangeOutside(kavolt, "a.txt", "two\n");
  ExpectKeyboardIn(kavolt, {"alert", ""});
  Step("take the default answer");
  You().Key("Return");
  ExpectGone(kavolt, {"alert", ""});
  SaveAndExpect("a.txt", "edited one\n");

  Step("edit again");
  FocusOn(kavolt, {"frame", "a.txt"});
  You().Key("ctrl+Home");
  You().Type("more ");
  ExpectCaret(kavolt, "Ln 1, Col 6");
  ChangeOutside(kavolt, "a.txt", "three\n");
  ExpectKeyboardIn(kavolt, {"alert", ""});
  ClickOn(kavolt, {"push button", "Load Again"});
  ExpectGone(kavolt, {"alert", ""});
  Expect(kavolt, {"frame", "a.txt"});  // the file's text, saved
  Step("undo the reload");
  You().Key("ctrl+z");
  SaveAndExpect("a.txt", "more edited one\n");
}

// A character that the file's code page cannot hold is told in the status bar, and the rest of the
// typing goes in.
TEST_F(UnsavedEdits, ACharacterTheFileCannotHoldIsToldAndTheRestIsKept) {
  Program& kavolt = OpenInEditor("old.txt", "caf\xE9");  // not UTF-8: the system's code page
  Step("type a word with a character the code page has and one it lacks");
  You().Key("ctrl+End");
  You().Type(" \u00E9\u65E5ok");
  Expect(kavolt, {"label",
                  "The file's code page (1252) cannot hold \"\u65E5\" (U+65E5), which "
                  "was not typed."});
  SaveAndExpect("old.txt", "caf\xE9 \xE9ok");  // \u00E9 in the code page's byte
}

// A termination signal ends the application within a second and asks nothing: each edited file
// is saved, except one that another program changed since the editor read it, which keeps that
// program's text while the editor's goes beside it; the log names both.
TEST_F(UnsavedEdits, ATerminationSignalKeepsThemAndWritesOverNoOtherProgramsChange) {
  test::WriteFile(Folder() / "b.txt", "bee\n");
  Program& kavolt = OpenInEditor("a.txt", "one\n");
  You().Type("edited ");
  ExpectCaret(kavolt, "Ln 1, Col 8");
  Step("open b.txt too, and edit it");
  RaiseKavolt(kavolt);
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(b.txt)\n");
  ExpectKeyboardIn(kavolt, {"frame", "b.txt"});
  You().Type("my ");
  ExpectCaret(kavolt, "Ln 1, Col 4");

  Step("another program changes b.txt");
  const auto before = std::filesystem::last_write_time(Folder() / "b.txt");
  test::WriteFile(Folder() / "b.txt", "theirs\n");
  std::filesystem::last_write_time(Folder() / "b.txt", before + std::chrono::seconds(5));

  Step("send the terminate signal");
  kavolt.Itself().Signal(SIGTERM);
  ASSERT_TRUE(kavolt.Itself().WaitForExit(kStopWithin)) << "the application is still running";
  EXPECT_EQ(test::ReadFile(Folder() / "a.txt"), "edited one\n");
  EXPECT_EQ(test::ReadFile(Folder() / "b.txt"), "theirs\n");
  EXPECT_EQ(test::ReadFile(Folder() / "b.edited.txt"), "my bee\n");
  const std::string log = kavolt.Itself().Errors();
  EXPECT_NE(log.find("did not write over " + (Folder() / "b.txt").string()), std::string::npos)
      << log;
  EXPECT_NE(log.find("saved as " + (Folder() / "b.edited.txt").string()), std::string::npos) << log;
}

}  // namespace
}  // namespace kavolt::journey
