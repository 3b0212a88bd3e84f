// The editor's menu items and tool buttons, each pressed as a person presses it, and judged by the
// text that the editor then saves.
#include <fstream>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class EditorMenus : public Journey {
 protected:
  // The editor on `file`, opened from the command window as a person types it.
  Program& OpenInEditor(const std::string& file, std::string_view text) {
    std::ofstream(Folder() / file) << text;
    Program& kavolt = StartKavolt();
    Step("open the editor on " + file);
    FocusOn(kavolt, {"text", "Statement"});
    You().Type("editor.open(" + file + ")\n");
    ExpectKeyboardIn(kavolt, {"frame", file});
    return kavolt;
  }

  // Keys may overtake a click, which passes the window manager first: before the next key, the
  // journey waits for what the click does, here where the status bar puts the caret.
  void ExpectCaret(const Program& kavolt, const std::string& place) {
    Expect(kavolt, {"label", place});
  }

  void ExpectButton(const Program& kavolt, const std::string& name, bool enabled) {
    ExpectState(
        [&] {
          const auto button = kavolt.Find({"push button", name});
          return button && button->Enabled() == enabled;
        },
        name + (enabled ? " to be enabled" : " to be disabled"));
  }
};

TEST_F(EditorMenus, BookmarkClipboardUndoAndCommentCommandsChangeTheSavedText) {
  Program& kavolt = OpenInEditor("menus.c", "one\ntwo\nthree\n");
  Step("mark the second line with the Bookmark button");
  You().Key("Down");
  ExpectCaret(kavolt, "Ln 2, Col 1");
  ClickOn(kavolt, {"push button", "Bookmark"});
  ExpectButton(kavolt, "Next", true);

  Step("go to it with Next from the top, and type there");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  ClickOn(kavolt, {"push button", "Next"});
  ExpectCaret(kavolt, "Ln 2, Col 1");
  You().Type("N");

  Step("go to it with Previous from the end, and type there");
  You().Key("ctrl+End");
  ExpectCaret(kavolt, "Ln 4, Col 1");
  ClickOn(kavolt, {"push button", "Previous"});
  ExpectCaret(kavolt, "Ln 2, Col 1");
  You().Type("P");

  Step("clear the bookmarks");
  ClickOn(kavolt, {"push button", "Clear"});
  ExpectButton(kavolt, "Next", false);
  You().Key("ctrl+Home");
  You().Type("C");

  Step("copy everything and paste it at the end");
  PickMenu(kavolt, {"Edit", "Select All"});
  ExpectCaret(kavolt, "Ln 4, Col 1");
  PickMenu(kavolt, {"Edit", "Copy"});
  ExpectButton(kavolt, "Paste", true);
  You().Key("ctrl+End");
  PickMenu(kavolt, {"Edit", "Paste"});
  ExpectCaret(kavolt, "Ln 7, Col 1");

  Step("undo the paste and redo it");
  PickMenu(kavolt, {"Edit", "Undo"});
  ExpectCaret(kavolt, "Ln 4, Col 1");
  PickMenu(kavolt, {"Edit", "Redo"});
  ExpectCaret(kavolt, "Ln 7, Col 1");

  Step("cut everything, type, and paste what was cut after what was typed");
  PickMenu(kavolt, {"Edit", "Select All"});
  PickMenu(kavolt, {"Edit", "Cut"});
  ExpectCaret(kavolt, "Ln 1, Col 1");
  You().Type("x");
  PickMenu(kavolt, {"Edit", "Paste"});
  ExpectCaret(kavolt, "Ln 7, Col 1");

  Step("comment the first line twice and uncomment it once");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  PickMenu(kavolt, {"Edit", "Comment Lines"});
  PickMenu(kavolt, {"Edit", "Comment Lines"});
  PickMenu(kavolt, {"Edit", "Uncomment Lines"});

  Step("save from the File menu");
  // The application's window has a File menu of its own.
  ClickOn(kavolt, {"menu item", "File", "Untitled - Code Editor - [menus.c*]"});
  ClickOn(kavolt, {"menu item", "Save"});
  const std::string saved = "//xCone\nPNtwo\nthree\nCone\nPNtwo\nthree\n";
  ExpectState([&] { return test::ReadFile(Folder() / "menus.c") == saved; },
              "menus.c to hold \"" + saved + "\"");
}

}  // namespace
}  // namespace kavolt::journey
