// The application's own dialogs, each opened as a person opens it.
#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class ShellWindows : public Journey {};

TEST_F(ShellWindows, TheTipOfTheDayIsTurnedOffForTheNextStart) {
  Program& kavolt = StartKavolt({}, /*tips=*/true);
  Step("read the tips");
  Expect(kavolt, {"dialog", "Tip of the Day"});
  ClickOn(kavolt, {"push button", "Next Tip"});
  ClickOn(kavolt, {"check box", "Show Tips on StartUp"});
  ClickOn(kavolt, {"push button", "Close", "Tip of the Day"});
  ExpectGone(kavolt, {"dialog", "Tip of the Day"});
  Step("quit");
  PickMenu(kavolt, {"File", "Exit"});
  ExpectState([&] { return kavolt.Itself().WaitForExit(kPatience) == 0; }, "kavolt to end");
  EXPECT_NE(test::ReadFile(UserFolder() / "kavolt.ini").find("StartUp=0"), std::string::npos);

  Step("start again");
  Program& again = StartKavolt({}, /*tips=*/true);
  Expect(again, {"frame", "Kavolt 1.0"});
  EXPECT_EQ(Evaluate(again, "1"), "1");  // the command window answers: no tip stands in the way
  EXPECT_FALSE(again.Find({"dialog", "Tip of the Day"}));
}

TEST_F(ShellWindows, AboutShowsAndCloses) {
  Program& kavolt = StartKavolt();
  PickMenu(kavolt, {"Help", "About Kavolt..."});
  Step("read about the program");
  ExpectKeyboardIn(kavolt, {"alert", ""});
  Picture(kavolt, {"alert", ""}, "about-kavolt");
  You().Key("Return");
  ExpectGone(kavolt, {"alert", ""});
}

// A C source opened with runfile, as a file manager opens it, shows in the running
// application's editor.
TEST_F(ShellWindows, RunfileOpensASourceInTheRunningApplicationsEditor) {
  Program& kavolt = StartKavolt();
  Expect(kavolt, {"frame", "Kavolt 1.0"});
  test::WriteFile(Folder() / "opened.c", "int main(void) { return 0; }\n");
  Program& runfile = Start("runfile", {(Folder() / "opened.c").string()});
  Step("see the source in the editor");
  Expect(kavolt, {"frame", "opened.c"});
  EXPECT_EQ(runfile.Itself().WaitForExit(kPatience), 0);

  Step("open a project, which the application does not open");
  Program& project = Start("runfile", {"x.kpj"});
  EXPECT_EQ(project.Itself().WaitForExit(kPatience), 1);
  EXPECT_NE(test::ReadFile(Folder() / "runfile2.err").find("project files are not opened"),
            std::string::npos);
}

}  // namespace
}  // namespace kavolt::journey
