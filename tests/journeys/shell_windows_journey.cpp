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

}  // namespace
}  // namespace kavolt::journey
