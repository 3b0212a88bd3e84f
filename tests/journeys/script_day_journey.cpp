// Scripts run from the editor under its debugger: written, saved, stopped at a breakpoint, stepped
// through with watched values, broken into, stopped and run to their end, which the files they
// write show.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class ScriptDay : public EditorJourneyBase {
 protected:
  // The value that a pane of values shows beside `name`, as a screen reader reads the row;
  // nothing while no row names it.
  static std::optional<std::string> Shown(const Program& kavolt, const std::string& pane,
                                          const std::string& name) {
    const auto frame = kavolt.Find({"frame", pane});
    const auto tree = frame ? frame->Find({"tree", ""}) : std::nullopt;
    if (!tree) return std::nullopt;
    const std::vector<Accessible> cells = tree->FindAll({"table cell", ""});
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
      if (cells[i].Name() == name) return cells[i + 1].Name();
    }
    return std::nullopt;
  }

  static std::optional<std::string> Watched(const Program& kavolt, const std::string& name) {
    return Shown(kavolt, "Watch", name);
  }

  // Go is there while the run waits.
  void ExpectPaused(const Program& kavolt, bool paused) { ExpectButton(kavolt, "Go", paused); }

  // Clicks the Watch pane's input row and waits for the pane to take the keys; answers the place
  // of the row and the pane's tree.
  std::pair<Box, Accessible> ClickWatchInput(const Program& kavolt) {
    const auto tree = Expect(kavolt, {"frame", "Watch"}).Find({"tree", ""});
    const auto input = tree ? tree->Find({"table cell", ""}) : std::nullopt;
    if (!input) throw std::runtime_error("no input row in the Watch pane");
    // The panes that a pause shows share the window's bottom row, and settle their sizes first.
    const Box row = PlaceInSight(kavolt, *input, "the Watch pane's input row");
    // Keys may overtake clicks, which pass the window manager first: the typing waits until the
    // click has taken the focus to the tree.
    You().Click(row.CentreX(), row.CentreY());
    ExpectState([&] { return tree->Focused(); }, "the Watch pane to take the focus");
    return {row, *tree};
  }
};

TEST_F(ScriptDay, WriteSaveBreakStepWatchAndRunToTheEnd) {
  const std::string script =
      "[Main]\n"
      "a = 2\n"
      "b = a * 10\n"
      "c = b + 1\n"
      "file.open(day.out,1); file.lwrite(\"$(c)\"); file.close()\n";
  Program& kavolt = OpenInEditor("day.kgs", "");

  Step("write the script and save it");
  You().Type(script);
  You().Key("ctrl+s");
  // An empty file has no line end of its own to keep, so the script gets the default, CR LF.
  std::string saved;
  for (const char c : script) saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ExpectState([&] { return test::ReadFile(Folder() / "day.kgs") == saved; },
              "day.kgs to hold the typed script");

  Step("put a breakpoint on the line that sets b, from the Debug menu");
  You().Key("ctrl+Home");
  You().Key("Down");
  You().Key("Down");
  PickMenu(kavolt, {"Debug", "Toggle Breakpoint"});

  Step("run the section at the caret, which stops at the breakpoint");
  ExpectKeyboardIn(kavolt, {"frame", "day.kgs"});
  You().Key("ctrl+Home");
  PickMenu(kavolt, {"Debug", "Run Section at Caret"});
  ExpectPaused(kavolt, true);
  EXPECT_FALSE(std::filesystem::exists(Folder() / "day.out"));

  Step("watch b, which the paused line has not set yet");
  const auto [row, tree] = ClickWatchInput(kavolt);
  // The typing waits until the double click has given the keys to the row's editor.
  You().DoubleClick(row.CentreX(), row.CentreY());
  ExpectState([&] { return !tree.Focused(); }, "the input row's editor to take the focus");
  You().Type("b\n");
  std::optional<std::string> before;
  ExpectState([&] { return (before = Watched(kavolt, "b")).has_value(); }, "b to be watched");
  EXPECT_NE(before, "20");

  Step("step over the breakpoint's line, and read b in the Watch pane");
  You().Key("F10");
  ExpectState([&] { return Watched(kavolt, "b") == "20"; }, "b to show 20");

  Step("go on to the end");
  You().Key("F5");
  // The file object ends its lines with CR LF.
  const std::filesystem::path out = Folder() / "day.out";
  ExpectState([&] { return std::filesystem::exists(out) && test::ReadFile(out) == "21\r\n"; },
              "the script to write c");
  ExpectPaused(kavolt, false);
  Picture(kavolt, {"frame", "Untitled - Code Editor - [day.kgs]"}, "editor-sample");
}

// A person clicks the Watch pane's input row once and types: the row shows a box as an editor
// would, and the typing goes into it, so the expression typed is watched.
TEST_F(ScriptDay, TypingAfterASingleClickInTheWatchPaneWatchesTheExpression) {
  Program& kavolt = OpenInEditor("click.kgs", "[Main]\na = 2\nb = a * 10\n");
  Step("pause the run on the line that sets b");
  You().Key("ctrl+Home");
  You().Key("Down");
  You().Key("Down");
  PickMenu(kavolt, {"Debug", "Toggle Breakpoint"});
  ExpectKeyboardIn(kavolt, {"frame", "click.kgs"});
  You().Key("ctrl+Home");
  PickMenu(kavolt, {"Debug", "Run Section at Caret"});
  ExpectPaused(kavolt, true);

  Step("click the input row once and type an expression");
  ClickWatchInput(kavolt);
  You().Type("a\n");
  ExpectState([&] { return Watched(kavolt, "a") == "2"; }, "a to be watched");
}

// The run's tool buttons, each judged by the values that the run then holds or writes.
TEST_F(ScriptDay, TheRunButtonsStepGoBreakStopAndClearTheBreakpoints) {
  Program& kavolt = OpenInEditor("steps.kgs",
                                 "[Main]\n"
                                 "n = 1\n"
                                 "n = 2\n"
                                 "n = 3\n"
                                 "file.open(steps.out,1); file.lwrite(\"$(n)\"); file.close()\n"
                                 "[Loop]\n"
                                 "for (i=1; i<=1e12; i+=1) { m = i }\n");
  const std::filesystem::path out = Folder() / "steps.out";
  const auto written = [&] {
    return std::filesystem::exists(out) && test::ReadFile(out) == "3\r\n";
  };
  Step("put a breakpoint on the first statement");
  You().Key("Down");
  ExpectCaret(kavolt, "Ln 2, Col 1");
  You().Key("F9");
  ExpectButton(kavolt, "Clear All", true);

  Step("run the first section, and step over and into a statement each");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  PickMenu(kavolt, {"Debug", "Run Section at Caret"});
  ExpectPaused(kavolt, true);
  ClickOn(kavolt, {"push button", "Step Over"});
  ExpectState([&] { return Shown(kavolt, "Variables", "n") == "1"; }, "n to be 1");
  ClickOn(kavolt, {"push button", "Step Into"});
  ExpectState([&] { return Shown(kavolt, "Variables", "n") == "2"; }, "n to be 2");

  Step("go on to the end");
  ClickOn(kavolt, {"push button", "Go"});
  ExpectState(written, "the section to write n");
  ExpectPaused(kavolt, false);

  Step("clear all breakpoints, and the section runs through");
  ClickOn(kavolt, {"push button", "Clear All"});
  ExpectButton(kavolt, "Clear All", false);
  std::filesystem::remove(out);
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  PickMenu(kavolt, {"Debug", "Run Section at Caret"});
  ExpectState(written, "the section to write n without a pause");

  Step("break into the long loop twice, going on between");
  You().Key("ctrl+End");
  ExpectCaret(kavolt, "Ln 8, Col 1");
  You().Key("Up");
  You().Key("Up");
  ExpectCaret(kavolt, "Ln 6, Col 1");
  PickMenu(kavolt, {"Debug", "Run Section at Caret"});
  ClickOn(kavolt, {"push button", "Break"});
  ExpectPaused(kavolt, true);
  std::optional<std::string> first;
  ExpectState([&] { return (first = Shown(kavolt, "Variables", "m")).has_value(); }, "m to show");
  ClickOn(kavolt, {"push button", "Go"});
  ExpectPaused(kavolt, false);
  ClickOn(kavolt, {"push button", "Break"});
  ExpectPaused(kavolt, true);
  std::optional<std::string> second;
  ExpectState([&] { return (second = Shown(kavolt, "Variables", "m")).has_value(); }, "m to show");
  EXPECT_LT(std::stod(*first), std::stod(*second));

  Step("stop the run");
  ClickOn(kavolt, {"push button", "Stop"});
  ExpectPaused(kavolt, false);
  RaiseKavolt(kavolt);
  EXPECT_LT(std::stod(Evaluate(kavolt, "m")), 1e12);
}

// A script whose window holds edits that are not saved runs from the command line as its file
// holds it: the output pane says so first, and no breakpoint of the edited text pauses the run.
TEST_F(ScriptDay, AScriptWithUnsavedEditsRunsAsItsFileHoldsItAndShowsNoneOfItsLines) {
  Program& kavolt = OpenInEditor("dbg2.kgs", "aa = 1\nbb = 2\ncc = 3\ndd = 4\n");
  Step("put a breakpoint on cc = 3");
  You().Key("Down");
  You().Key("Down");
  ExpectCaret(kavolt, "Ln 3, Col 1");
  You().Key("F9");
  ExpectButton(kavolt, "Clear All", true);

  Step("type a new first line, and keep it unsaved");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  You().Type("zz = 9\n");
  ExpectCaret(kavolt, "Ln 2, Col 1");

  Step("run the file from the application's command line");
  RaiseKavolt(kavolt);
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("run.section(dbg2.kgs, )\n");
  ExpectOutput(kavolt, "dbg2.kgs: the copy on disk runs");
  EXPECT_EQ(Evaluate(kavolt, "dd"), "4");  // the run went through without a pause
  EXPECT_EQ(Evaluate(kavolt, "cc"), "3");
  ExpectPaused(kavolt, false);
}

// Step Out finishes the section that a run waits in; with the debugger off a breakpoint does not
// stop the run; the View menu shows and hides the panes of values.
TEST_F(ScriptDay, StepOutLeavesTheCalledSectionAndTheDebuggerSwitchesOff) {
  Program& kavolt = OpenInEditor("out.kgs",
                                 "[Main]\n"
                                 "run.section(, Inner)\n"
                                 "file.open(out.out,1); file.lwrite(\"$(b)\"); file.close()\n"
                                 "[Inner]\n"
                                 "b = 1\n"
                                 "b = 2\n");
  const std::filesystem::path out = Folder() / "out.out";
  const auto written = [&] {
    return std::filesystem::exists(out) && test::ReadFile(out) == "2\r\n";
  };
  const auto runMain = [&] {
    ClickOn(kavolt, {"frame", "out.kgs"});
    ExpectKeyboardIn(kavolt, {"frame", "out.kgs"});
    You().Key("ctrl+Home");
    ExpectCaret(kavolt, "Ln 1, Col 1");
    PickMenu(kavolt, {"Debug", "Run Section at Caret"});
  };
  Step("show and hide the panes of values");
  const std::string window = EditorTitle(kavolt);
  for (const char* pane : {"Variables", "Watch"}) {
    PickEditorMenu(kavolt, window, "View", pane);
    Expect(kavolt, {"frame", pane});
    PickEditorMenu(kavolt, window, "View", pane);
    ExpectGone(kavolt, {"frame", pane});
  }

  Step("put a breakpoint in the called section, and switch the debugger off");
  for (int line = 1; line < 5; ++line) You().Key("Down");
  ExpectCaret(kavolt, "Ln 5, Col 1");
  You().Key("F9");
  ExpectButton(kavolt, "Clear All", true);
  PickMenu(kavolt, {"Debug", "Debugger On"});
  runMain();
  ExpectState(written, "the run to go past the breakpoint and write b");

  Step("switch the debugger on, and the run stops at the breakpoint");
  std::filesystem::remove(out);
  PickMenu(kavolt, {"Debug", "Debugger On"});
  runMain();
  ExpectPaused(kavolt, true);

  Step("step out of the called section with the button, back before the line that writes");
  ClickOn(kavolt, {"push button", "Step Out"});
  ExpectState([&] { return Shown(kavolt, "Variables", "b") == "2"; }, "b to be 2");
  ExpectPaused(kavolt, true);
  EXPECT_FALSE(std::filesystem::exists(out));

  Step("step out of the first section from the menu, which ends the run");
  PickMenu(kavolt, {"Debug", "Step Out"});
  ExpectState(written, "the run to write b");
  ExpectPaused(kavolt, false);
}

}  // namespace
}  // namespace kavolt::journey
