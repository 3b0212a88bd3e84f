// The code editor as a person uses it: its keys, its find dialog, its indentation, its status bar,
// the options it starts with and the questions it asks, all through the window.
#include "journeys/support/editor_journey.h"

#include <fstream>

#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class EditorJourney : public EditorJourneyBase {};

TEST_F(EditorJourney, FindNextFromTheTopFindsTheFirstHit) {
  Program& kavolt = OpenInEditor("find.txt", "a b a b\n");
  Step("open Find");
  You().Key("ctrl+f");
  Expect(kavolt, {"dialog", "Find"});
  TypeInto(kavolt, {"text", "Find what"}, "b");
  Step("find the next b");
  ClickOn(kavolt, {"push button", "Find Next"});
  Step("close Find");
  ClickOn(kavolt, {"push button", "Cancel", "Find"});
  ExpectGone(kavolt, {"dialog", "Find"});
  Step("type over what was found");
  You().Type("X");
  SaveAndExpect("find.txt", "a X a b\n");
}

TEST_F(EditorJourney, NumberedBookmarksNextLineAndTheWordAtTheCaretAnswerTheirKeys) {
  OpenInEditor("keys.txt", "beta\nalpha beta\n");
  Step("mark the first line with bookmark 3, and go on to the next line");
  You().Key("ctrl+shift+3");
  You().Key("ctrl+Return");
  You().Type("X");
  Step("go back to bookmark 3 and select the word there");
  You().Key("ctrl+3");
  You().Key("ctrl+F3");
  You().Type("Y");
  SaveAndExpect("keys.txt", "Y\nXalpha beta\n");
}

TEST_F(EditorJourney, ALineThatOpensABraceIndentsTheNextOneStepMore) {
  OpenInEditor("indent.c", "\n");
  Step("type a block's first line and the next");
  You().Type("if (x) {\ny;");
  SaveAndExpect("indent.c", "if (x) {\n\ty;\n");
}

TEST_F(EditorJourney, TheStatusBarShowsTheLineEndKind) {
  Program& kavolt = OpenInEditor("unix.txt", "one\ntwo\n");
  Step("read the line-end kind in the status bar");
  Expect(kavolt, {"label", "LF"});
  Expect(kavolt, {"label", "Ln 1, Col 1"});
}

TEST_F(EditorJourney, AStoredTabSizeHoldsOnTheFirstStart) {
  std::filesystem::create_directories(UserFolder());
  std::ofstream(UserFolder() / "kavolt.ini") << "[Tips]\nStartUp=0\n[EditorOptions]\nTabSize=8\n";
  OpenInEditor("tabs.txt", "abcdefghij\n", true);
  Step("in overwrite mode, Tab goes to the next tab stop, where the typing lands");
  You().Key("Insert");
  You().Key("Tab");
  You().Type("X");
  SaveAndExpect("tabs.txt", "abcdefghXj\n");
}

// Lines are laid out on the page: one that fits it is printed whole, however wide the window.
TEST_F(EditorJourney, APrintedLineThatFitsThePageComesOutWhole) {
  const std::string line = "int printedWhole = " + std::string(60, '7') + ";";
  Program& kavolt = OpenInEditor("wide.c", line + "\n");
  Step("print to a PDF file");
  You().Key("ctrl+p");
  Expect(kavolt, {"dialog", "Print"});
  const std::filesystem::path pdf = Folder() / "wide.pdf";
  TypeInto(kavolt, {"text", "Output file:"}, pdf.string());
  ClickOn(kavolt, {"push button", "Print", "Print"});
  ExpectGone(kavolt, {"dialog", "Print"});
  Step("read the printed text");
  ExpectState(
      [&] {
        const auto text = test::RunCommand("pdftotext -layout '" + pdf.string() + "' -").output;
        return text.find(line) != std::string::npos;
      },
      "the PDF to hold the whole line");
}

// Build > Stop the Running Script ends a run that waits at a breakpoint, without a Go first.
TEST_F(EditorJourney, StopEndsARunPausedAtABreakpoint) {
  Program& kavolt = OpenInEditor("steps.kgs", "n = 1\nn = 2\nn = 3\n");
  Step("put a breakpoint on the second line");
  You().Key("Down");
  You().Key("F9");
  RaiseKavolt(kavolt);
  Step("run the script from the command window");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("run.section(steps.kgs, )\n");
  ExpectState(
      [&] {
        const auto go = kavolt.Find({"push button", "Go"});
        return go && go->Enabled();
      },
      "the run to pause");
  PickMenu(kavolt, {"Build", "Stop the Running Script"});
  ExpectState(
      [&] {
        const auto go = kavolt.Find({"push button", "Go"});
        return go && !go->Enabled();
      },
      "the pause to end");
  RaiseKavolt(kavolt);
  EXPECT_EQ(Evaluate(kavolt, "n"), "1");  // the statements after the breakpoint did not run
}

// The Workspace menu acts on the tree's selection as the focus left it: the selection goes when
// the person clicks into a file, and the menu still reaches the file that was chosen.
TEST_F(EditorJourney, TheWorkspaceMenuRemovesTheFileLastSelectedInTheTree) {
  std::ofstream(Folder() / "b.c") << "int b;\n";
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  for (const char* file : {"a.c", "b.c"}) {
    Step(std::string("add ") + file + " to the workspace");
    RaiseKavolt(kavolt);
    FocusOn(kavolt, {"text", "Statement"});
    You().Type(std::string("editor.open(") + file + ", , WORKSPACE)\n");
    Expect(kavolt, {"frame", file});
  }
  Step("select a.c in the tree, which a first start shows, then click into the text of b.c");
  ClickOn(kavolt, {"table cell", "a.c"});
  ClickOn(kavolt, {"frame", "b.c"});
  PickMenu(kavolt, {"Workspace", "Remove from Workspace"});
  ExpectGone(kavolt, {"table cell", "a.c"});
  Step("exit the editor, which keeps the workspace in its file");
  ClickOn(kavolt, {"menu item", "File", "Untitled - Code Editor - [b.c]"});
  ClickOn(kavolt, {"menu item", "Exit"});
  ExpectGone(kavolt, {"frame", "b.c"});
  const std::filesystem::path workspace = UserFolder() / "Untitled.kws";
  ExpectState([&] { return std::filesystem::exists(workspace); }, "the workspace file");
  const std::string kept = test::ReadFile(workspace);
  EXPECT_EQ(kept.find("a.c"), std::string::npos) << kept;
  EXPECT_NE(kept.find("b.c"), std::string::npos) << kept;
}

// Closing the editor while a script runs is refused with the promise that it closes once the run
// has ended; stopping the run keeps it.
TEST_F(EditorJourney, AnExitRefusedDuringARunIsCarriedOutWhenTheRunEnds) {
  Program& kavolt = OpenInEditor("steps.kgs", "n = 1\nn = 2\n");
  You().Key("Down");
  You().Key("F9");
  RaiseKavolt(kavolt);
  Step("run the script from the command window");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("run.section(steps.kgs, )\n");
  ExpectState(
      [&] {
        const auto go = kavolt.Find({"push button", "Go"});
        return go && go->Enabled();
      },
      "the run to pause");
  Step("close the editor, and read why it stays");
  You().Key("alt+F4");
  ExpectKeyboardIn(kavolt, {"alert", ""});
  You().Key("Return");
  ExpectGone(kavolt, {"alert", ""});
  Expect(kavolt, {"frame", "steps.kgs"});
  PickMenu(kavolt, {"Build", "Stop the Running Script"});
  Step("the editor closes once the run has ended");
  ExpectGone(kavolt, {"frame", "steps.kgs"});
}

TEST_F(EditorJourney, QuittingWithAModifiedFileCanBeCancelled) {
  Program& kavolt = OpenInEditor("kept.txt", "text\n");
  You().Type("more ");
  Step("close the editor");
  You().Key("alt+F4");
  ExpectKeyboardIn(kavolt, {"alert", ""});
  Step("cancel the question");
  ClickOn(kavolt, {"push button", "Cancel"});
  ExpectGone(kavolt, {"alert", ""});
  Expect(kavolt, {"frame", "kept.txt*"});  // still open, and still modified
  SaveAndExpect("kept.txt", "more text\n");
}

}  // namespace
}  // namespace kavolt::journey
