// A script's day in the editor: written, saved, stopped at a breakpoint, stepped through with a
// watched value, and run to its end, which the file it writes shows.
#include <fstream>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class ScriptDay : public Journey {
 protected:
  // The value that the Watch pane shows beside `expression`, as a screen reader reads the row;
  // nothing while no row watches it.
  static std::optional<std::string> Watched(const Program& kavolt, const std::string& expression) {
    const auto pane = kavolt.Find({"frame", "Watch"});
    const auto tree = pane ? pane->Find({"tree", ""}) : std::nullopt;
    if (!tree) return std::nullopt;
    const std::vector<Accessible> cells = tree->FindAll({"table cell", ""});
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
      if (cells[i].Name() == expression) return cells[i + 1].Name();
    }
    return std::nullopt;
  }
};

TEST_F(ScriptDay, WriteSaveBreakStepWatchAndRunToTheEnd) {
  const std::string script =
      "[Main]\n"
      "a = 2\n"
      "b = a * 10\n"
      "c = b + 1\n"
      "file.open(day.out,1); file.lwrite(\"$(c)\"); file.close()\n";
  std::ofstream(Folder() / "day.kgs") << "";
  Program& kavolt = StartKavolt();
  Step("open the editor on an empty script");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(day.kgs)\n");
  ExpectKeyboardIn(kavolt, {"frame", "day.kgs"});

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
  ExpectState(
      [&] {
        const auto go = kavolt.Find({"push button", "Go"});
        return go && go->Enabled();
      },
      "the run to pause");
  EXPECT_FALSE(std::filesystem::exists(Folder() / "day.out"));

  Step("watch b, which the paused line has not set yet");
  const auto tree = Expect(kavolt, {"frame", "Watch"}).Find({"tree", ""});
  const auto input = tree ? tree->Find({"table cell", ""}) : std::nullopt;
  if (!input) throw std::runtime_error("no input row in the Watch pane");
  // The panes that a pause shows share the window's bottom row, and settle their sizes first.
  const Box row = PlaceInSight(kavolt, *input, "the Watch pane's input row");
  // Keys may overtake clicks, which pass the window manager first: the typing waits until the
  // click has taken the focus to the tree, and the double click has given it to the row's editor.
  You().Click(row.CentreX(), row.CentreY());
  ExpectState([&] { return tree->Focused(); }, "the Watch pane to take the focus");
  You().DoubleClick(row.CentreX(), row.CentreY());
  ExpectState([&] { return !tree->Focused(); }, "the input row's editor to take the focus");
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
  ExpectState(
      [&] {
        const auto go = kavolt.Find({"push button", "Go"});
        return go && !go->Enabled();
      },
      "the run to end");
}

}  // namespace
}  // namespace kavolt::journey
