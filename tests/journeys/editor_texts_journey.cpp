// Texts that cross into and out of the editor: a paste into a file in a code page, and a line
// with a NUL that Find in Files lists.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

using EditorTexts = EditorJourneyBase;

constexpr char kPasteMessage[] =
    "The file's code page (1252) cannot hold \"\u03A9\" (U+03A9), which was not pasted.";

// A paste keeps what the file's code page holds and names the character it leaves out; the
// message is about that file, and goes once another file's window is active.
TEST_F(EditorTexts, APasteKeepsWhatTheCodePageHoldsAndItsMessageStaysWithItsFile) {
  std::ofstream(Folder() / "old.txt") << "caf\xE9\n";  // not UTF-8: the system's code page
  Program& kavolt = OpenInEditor("greek.txt", "x\u03A9y\n");
  Step("copy a line with a character that the code page lacks");
  You().Key("shift+End");
  You().Key("ctrl+c");
  Step("open the file in the code page");
  RaiseKavolt(kavolt);
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(old.txt)\n");
  ExpectKeyboardIn(kavolt, {"frame", "old.txt"});
  Step("paste at its end");
  You().Key("ctrl+End");
  You().Key("ctrl+v");
  Expect(kavolt, {"label", kPasteMessage});
  SaveAndExpect("old.txt", "caf\xE9\nxy");

  Step("go to the other file's window");
  You().Key("ctrl+F6");
  ExpectKeyboardIn(kavolt, {"frame", "greek.txt"});
  ExpectGone(kavolt, {"label", kPasteMessage});
}

// A hit's line with NUL bytes is listed whole, each NUL as the view shows it.
TEST_F(EditorTexts, FindInFilesListsALineWithANulWhole) {
  const std::filesystem::path sources = Folder() / "nul";
  std::filesystem::create_directories(sources);
  std::ofstream(sources / "bytes.c") << std::string("x\0cafe\0\n", 8);
  Program& kavolt = OpenInEditor("open.c", "int open;\n");
  Step("search for cafe in the folder");
  PickMenu(kavolt, {"Edit", "Find in Files..."});
  Expect(kavolt, {"dialog", "Find in Files"});
  TypeInto(kavolt, {"text", "Find what"}, "cafe");
  FocusOn(kavolt, {"text", "In folder"});
  You().Key("ctrl+a");
  You().Type(sources.string());
  ClickOn(kavolt, {"push button", "Find", "Find in Files"});
  ExpectGone(kavolt, {"dialog", "Find in Files"});
  const std::string listed = ExpectOutput(kavolt, "occurrence(s) found");
  EXPECT_NE(listed.find("bytes.c(1): x\u2400cafe\u2400"), std::string::npos) << listed;
}

}  // namespace
}  // namespace kavolt::journey
