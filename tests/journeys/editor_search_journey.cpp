// The editor's search commands from their menu items, button and box, its numbered bookmarks, and
// the arrangement of its windows, judged by the saved text and the windows' places.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

using EditorSearch = EditorJourneyBase;

TEST_F(EditorSearch, TheFindBoxFindsAndTheMenuItemsAndButtonOpenTheirDialogs) {
  Program& kavolt = OpenInEditor("search.c", "a b\nc b\n");
  const std::string window = EditorTitle(kavolt);
  Step("open and close the dialogs from the Edit menu and the Find button");
  for (const char* item : {"Find...", "Replace..."}) {
    const std::string dialog = item == std::string("Find...") ? "Find" : "Replace";
    PickEditorMenu(kavolt, window, "Edit", item);
    Expect(kavolt, {"dialog", dialog});
    ClickOn(kavolt, {"push button", "Cancel", dialog});
    ExpectGone(kavolt, {"dialog", dialog});
  }
  ClickOn(kavolt, {"push button", "Find"});
  Expect(kavolt, {"dialog", "Find"});
  ClickOn(kavolt, {"push button", "Cancel", "Find"});
  ExpectGone(kavolt, {"dialog", "Find"});

  Step("search for c in the find box, and type over what it finds");
  ClickOn(kavolt, {"combo box", ""});
  ExpectState(
      [&] {
        return kavolt.Find({"combo box", ""})->Find({"text", ""})->Focused();
      },
      "the find box to take the keys");
  You().Type("c\n");
  ExpectCaret(kavolt, "Ln 2, Col 2");
  ExpectKeyboardIn(kavolt, {"frame", "search.c"});
  You().Type("X");

  Step("a numbered bookmark that was cleared takes the caret nowhere");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  You().Key("ctrl+shift+4");
  You().Key("ctrl+End");
  ExpectCaret(kavolt, "Ln 3, Col 1");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Edit", "Clear Numbered Bookmarks");
  ExpectGone(kavolt, {"menu item", "Clear Numbered Bookmarks"});
  ExpectKeyboardIn(kavolt, {"frame", "search.c*"});
  You().Key("ctrl+4");
  You().Type("Y");
  You().Key("ctrl+s");
  ExpectState([&] { return test::ReadFile(Folder() / "search.c") == "a b\nX b\nY"; },
              "search.c to hold both typings where the caret was");
}

// The find dialogs propose the word at the caret selected, so that what is typed replaces it; a
// hit of Find Next hands the keys to the text, to type over what it found.
TEST_F(EditorSearch, TheFindDialogsProposeTheWordToTypeOverAndAHitGivesTheKeysToTheText) {
  Program& kavolt = OpenInEditor("words.c", "alpha beta\ngamma beta\n");
  Step("open Find with the caret in alpha, and type beta over the proposal");
  You().Key("ctrl+f");
  ExpectKeyboardIn(kavolt, {"dialog", "Find"});
  You().Type("beta\n");
  ExpectCaret(kavolt, "Ln 1, Col 11");

  Step("type over the hit at once");
  ExpectKeyboardIn(kavolt, {"frame", "words.c"});
  You().Type("X");
  ClickOn(kavolt, {"push button", "Cancel", "Find"});
  ExpectGone(kavolt, {"dialog", "Find"});

  Step("Find in Files with the caret in gamma, and type beta over the proposal");
  You().Key("Down");
  You().Key("Home");
  ExpectCaret(kavolt, "Ln 2, Col 1");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Edit", "Find in Files...");
  ExpectKeyboardIn(kavolt, {"dialog", "Find in Files"});
  You().Type("beta\n");
  ExpectGone(kavolt, {"dialog", "Find in Files"});
  ExpectState(
      [&] {
        const auto output = kavolt.Find({"text", "Output"});
        return output && output->Text().find("Searching for 'beta'...") != std::string::npos;
      },
      "the Output pane to report the search for beta");

  You().Key("ctrl+s");
  ExpectState([&] { return test::ReadFile(Folder() / "words.c") == "alpha X\ngamma beta\n"; },
              "words.c to hold X where the hit was");
}

// Tiling puts two windows side by side or one above the other; cascading staggers them.
TEST_F(EditorSearch, TileAndCascadePlaceTheWindows) {
  Program& kavolt = OpenInEditor("tiles.c", "int t;\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "New Window");
  const auto places = [&] {
    std::vector<Box> boxes;
    for (const Accessible& frame : WindowsOn(kavolt, "tiles.c")) {
      if (const auto place = frame.Place()) boxes.push_back(*place);
    }
    return boxes;
  };
  ExpectState([&] { return places().size() == 2; }, "two windows on tiles.c");
  const auto arranged = [&](const char* item, const std::function<bool(Box, Box)>& placed) {
    PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", item);
    ExpectState(
        [&] {
          const std::vector<Box> boxes = places();
          return boxes.size() == 2 && placed(boxes[0], boxes[1]);
        },
        std::string("the windows placed by ") + item);
  };
  arranged("Tile Vertically", [](Box a, Box b) { return a.y == b.y && a.x != b.x; });
  arranged("Tile Horizontally", [](Box a, Box b) { return a.x == b.x && a.y != b.y; });
  arranged("Cascade", [](Box a, Box b) { return a.x != b.x && a.y != b.y; });
}

}  // namespace
}  // namespace kavolt::journey
