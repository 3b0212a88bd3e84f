// A press of a button is one command, with the mouse or the keyboard, however the focus moves
// between the windows that the command opens.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class OnePress : public EditorJourneyBase {
 protected:
  void SaveAndExpect(Program& kavolt, const std::string& file, const std::string& text) {
    Step("save " + file);
    You().Key("ctrl+s");
    ExpectState([&] { return test::ReadFile(Folder() / file) == text; },
                file + " to hold \"" + text + "\"");
    (void)kavolt;
  }
};

TEST_F(OnePress, ReplaceAllRunsOnceAndSaysSoOnce) {
  Program& kavolt = OpenInEditor("sample.txt", "a b a\n");
  Step("open Replace");
  ClickOn(kavolt, {"push button", "Replace"});
  Expect(kavolt, {"dialog", "Replace"});
  TypeInto(kavolt, {"text", "Find what"}, "a");
  TypeInto(kavolt, {"text", "Replace with"}, "aa");
  Picture(kavolt, {"dialog", "Replace"}, "editor-replace-typed");
  Step("replace all");
  ClickOn(kavolt, {"push button", "Replace All"});
  Step("answer the one notice");
  ExpectKeyboardIn(kavolt, {"alert", ""});
  You().Key("Return");
  ExpectGone(kavolt, {"alert", ""});
  Step("close Replace");
  ClickOn(kavolt, {"push button", "Cancel", "Replace"});
  ExpectGone(kavolt, {"dialog", "Replace"});
  SaveAndExpect(kavolt, "sample.txt", "aa b aa\n");
}

// The same with the keyboard alone: the labels' and buttons' marked letters lead the way.
TEST_F(OnePress, ReplaceAllFromTheKeyboardRunsOnce) {
  Program& kavolt = OpenInEditor("keys.txt", "a b a\n");
  Step("open Replace");
  ClickOn(kavolt, {"push button", "Replace"});
  ExpectKeyboardIn(kavolt, {"dialog", "Replace"});
  Step("type what to find and its replacement");
  You().Key("alt+n");
  ExpectState(
      [&] {
        return Expect(kavolt, {"text", "Find what"}).Focused();
      },
      "Find what to take keys");
  You().Key("ctrl+a");
  You().Type("a");
  You().Key("alt+p");
  ExpectState(
      [&] {
        return Expect(kavolt, {"text", "Replace with"}).Focused();
      },
      "Replace with to take keys");
  You().Type("zz");
  Step("replace all with its key");
  You().Key("alt+a");
  ExpectKeyboardIn(kavolt, {"alert", ""});
  You().Key("Return");
  ExpectGone(kavolt, {"alert", ""});
  You().Key("Escape");
  ExpectGone(kavolt, {"dialog", "Replace"});
  SaveAndExpect(kavolt, "keys.txt", "zz b zz\n");
}

}  // namespace
}  // namespace kavolt::journey
