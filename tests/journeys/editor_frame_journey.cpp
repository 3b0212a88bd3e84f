// The editor's main window as a person sees it around the documents: the status bar's prompts, the
// window titles, the minimised windows' row and the workspace tree kept as the person left it.
#include <filesystem>
#include <fstream>
#include <utility>

#include "journeys/support/editor_journey.h"

namespace kavolt::journey {
namespace {

class EditorFrame : public EditorJourneyBase {
 protected:
  void SaveWorkspaceAs(const Program& kavolt, const std::filesystem::path& file) {
    PickMenu(kavolt, {"Workspace", "Save Workspace As..."});
    AnswerFileDialog(kavolt, file);
    ExpectState([&] { return std::filesystem::exists(file); }, file.string() + " saved");
  }

  // Opens the menu of a child window, under the icon at the left of its title bar. The menu is no
  // screen reader's, so it is seen on the screen, and its items are picked by their keys.
  void OpenWindowMenu(const Box& window, int titleBar) {
    const int x = window.x + titleBar / 2 + 2;
    const int y = window.y + titleBar / 2;
    You().Click(x, y);
    ExpectState(
        [&] {
          const auto shown = Screen().WindowAt(x + titleBar, y + titleBar);
          return shown && !shown->framed;
        },
        "the window's menu to drop");
  }

  // Rests the pointer on a control, as a person does who reads what the status bar says of it.
  void PointAt(const Program& kavolt, const Accessible& control, const std::string& what) {
    const Box place = PlaceInSight(kavolt, control, what);
    You().MoveTo(place.CentreX(), place.CentreY());
  }
};

TEST_F(EditorFrame, TheStatusBarPromptsForTheItemOrButtonUnderThePointer) {
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  const std::string window = EditorTitle(kavolt);
  Expect(kavolt, {"label", "Ready"});
  const struct {
    std::string menu;
    std::string item;
    std::string prompt;
  } items[] = {
      {"File", "Open...", "Opens an existing file"},
      {"Edit", "Find...", "Finds a text"},
      {"Window", "Tile Vertically", "Arranges the windows side by side"},
      {"Tools", "Options...", "Changes the editor's options"},
      {"View", "Standard", "Shows or hides the standard tool bar"},
      {"Workspace", "New Workspace", "Starts a new workspace"},
  };
  for (const auto& [menu, item, prompt] : items) {
    Step("point at " + item + " in the " + menu + " menu");
    ClickOn(kavolt, {"menu item", menu, window});
    PointAt(kavolt, Expect(kavolt, {"menu item", item}), item);
    Expect(kavolt, {"label", prompt});
    You().Key("Escape");
    ExpectGone(kavolt, {"menu item", item});
  }
  Step("point at a tool button, then away from it");
  PointAt(kavolt, Expect(kavolt, {"push button", "Bookmark"}), "the bookmark button");
  Expect(kavolt, {"label", "Sets or removes a bookmark on the caret's line"});
  const Box text = PlaceInSight(kavolt, Expect(kavolt, {"frame", "a.c"}), "the text");
  You().MoveTo(text.CentreX(), text.CentreY());
  Expect(kavolt, {"label", "Ready"});
}

TEST_F(EditorFrame, TwoWindowsOnOneFileAreNumberedUntilOneCloses) {
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "New Window");
  Step("read the window list");
  // The editor's title shows the active window's, which changes as the windows come and go.
  ClickOn(kavolt, {"menu item", "Window", EditorTitle(kavolt)});
  Expect(kavolt, {"menu item", "1 a.c:2"});
  Expect(kavolt, {"menu item", "2 a.c:1"});
  You().Key("Escape");
  ExpectGone(kavolt, {"menu item", "1 a.c:2"});
  PickEditorMenu(kavolt, EditorTitle(kavolt), "File", "Close");
  Step("read the list again");
  ClickOn(kavolt, {"menu item", "Window", EditorTitle(kavolt)});
  Expect(kavolt, {"menu item", "1 a.c"});
  ExpectGone(kavolt, {"menu item", "2 a.c:1"});
}

// Ctrl+F6 goes to the next document window and Ctrl+F4 closes the active one.
TEST_F(EditorFrame, CtrlF6GoesToTheNextWindowAndCtrlF4ClosesIt) {
  Program& kavolt = OpenInEditor("keys.c", "int k;\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "New Window");
  const auto titled = [&](const std::string& window) {
    return [&, window] { return EditorTitle(kavolt).ends_with("[" + window + "]"); };
  };
  ExpectState(titled("keys.c:2"), "the second window active");
  Step("go to the next window with Ctrl+F6");
  ExpectKeyboardIn(kavolt, {"frame", "keys.c:2"});
  You().Key("ctrl+F6");
  ExpectState(titled("keys.c:1"), "the first window active");
  Step("close it with Ctrl+F4");
  ExpectKeyboardIn(kavolt, {"frame", "keys.c:1"});
  You().Key("ctrl+F4");
  ExpectState([&] { return WindowsOn(kavolt, "keys.c").size() == 1; }, "one window on keys.c");
  ExpectState(titled("keys.c"), "the window left active");
}

TEST_F(EditorFrame, TheWorkspaceTreeKeepsItsOpenFoldersWhenTheWorkspaceIsSavedOrOpened) {
  const std::filesystem::path workspace = Folder() / "mine.kws";
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  Step("add the file, which shows in its open folder");
  PickMenu(kavolt, {"Workspace", "Add Active File"});
  Expect(kavolt, {"table cell", "a.c"});
  SaveWorkspaceAs(kavolt, workspace);
  Step("the folder is still open after Save As");
  Expect(kavolt, {"table cell", "a.c"});
  PickMenu(kavolt, {"Workspace", "Save Workspace"});
  Step("and after Save");
  Expect(kavolt, {"table cell", "a.c"});
  Step("a new workspace, then the saved one opened again");
  PickMenu(kavolt, {"Workspace", "New Workspace"});
  ExpectGone(kavolt, {"table cell", "a.c"});
  PickMenu(kavolt, {"Workspace", "Open Workspace..."});
  AnswerFileDialog(kavolt, workspace);
  Expect(kavolt, {"table cell", "a.c"});
}

// The minimised windows lie side by side along the bottom of the area after Arrange Icons. The area
// keeps them so by itself as well: it lets no minimised window move, and lines them up again as
// one is restored, so this journey pins where Arrange Icons puts them rather than that it acts.
TEST_F(EditorFrame, ArrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom) {
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "New Window");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "Tile Vertically");
  const auto placeOf = [&](const std::string& name) {
    return Expect(kavolt, {"frame", name}).Place().value_or(Box{});
  };
  for (const std::string name : {"a.c:1", "a.c:2"}) {
    Step("minimise " + name + " from its window menu");
    const Accessible frame = Expect(kavolt, {"frame", name});
    const Box outer = PlaceInSight(kavolt, frame, name);
    const int titleBar = frame.Find({"split pane", ""})->Place().value_or(outer).y - outer.y;
    OpenWindowMenu(outer, titleBar);
    You().Key("n");  // Minimize
    ExpectState([&] { return placeOf(name).height <= titleBar + 4; }, name + " minimised");
  }
  const Box area = *Expect(kavolt, {"layered pane", "", EditorTitle(kavolt)}).Place();
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "Arrange Icons");
  ExpectState(
      [&] {
        Box one = placeOf("a.c:1");
        Box two = placeOf("a.c:2");
        if (two.x < one.x) std::swap(one, two);
        return one.x == area.x && two.x == one.x + one.width && one.y == two.y &&
               one.y + one.height == area.y + area.height;
      },
      "the minimised windows side by side along the bottom, from the left");
}

// A changed workspace is questioned before another takes its place, and Cancel keeps it.
TEST_F(EditorFrame, CancelOnTheQuestionOfAChangedWorkspaceKeepsIt) {
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  PickMenu(kavolt, {"Workspace", "Add Active File"});
  Expect(kavolt, {"table cell", "a.c"});
  PickMenu(kavolt, {"Workspace", "New Workspace"});
  Step("cancel the question");
  ClickOn(kavolt, {"push button", "Cancel"});
  ExpectGone(kavolt, {"push button", "Cancel"});
  Expect(kavolt, {"table cell", "a.c"});
  Expect(kavolt, {"frame", "a.c"});
  Step("the workspace stays unsaved");
  EXPECT_FALSE(std::filesystem::exists(UserFolder() / "Untitled.kws"));
}

// File Open adds the files to the workspace while its box is ticked, which it remembers; a file
// that the workspace holds already is named in one notice.
TEST_F(EditorFrame, FileOpenAddsTheFilesToTheWorkspaceWhileItsBoxIsTicked) {
  const std::filesystem::path file = Folder() / "b.c";
  std::ofstream(file) << "int b;\n";
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  const Query box{"check box", "Add the files to the workspace"};
  PickEditorMenu(kavolt, EditorTitle(kavolt), "File", "Open...");
  ExpectKeyboardIn(kavolt, {"dialog", ""});
  Tick(kavolt, box);
  TypeInto(kavolt, {"text", "File name:"}, file.string() + "\n");
  ExpectGone(kavolt, {"dialog", ""});
  Expect(kavolt, {"frame", "b.c"});
  Expect(kavolt, {"table cell", "b.c"});
  Step("open it again, with the box still ticked");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "File", "Open...");
  ExpectKeyboardIn(kavolt, {"dialog", ""});
  ExpectState([&] { return Expect(kavolt, box).Checked(); }, "the box to be ticked");
  You().Key("ctrl+a");
  You().Type(file.string() + "\n");
  Expect(kavolt, {"label", "Already in the workspace: b.c "});
  ClickOn(kavolt, {"push button", "OK"});
  ExpectGone(kavolt, {"push button", "OK"});
}

// The sample files' dialog starts in the folder of the shipped samples.
TEST_F(EditorFrame, OpenSampleFilesOpensAShippedSampleByItsName) {
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "File", "Open Sample Files...");
  ExpectKeyboardIn(kavolt, {"dialog", ""});
  You().Type("demo.kgs\n");
  ExpectGone(kavolt, {"dialog", ""});
  ExpectKeyboardIn(kavolt, {"frame", "demo.kgs"});
}

// The files open with a workspace come back in the windows' places when it is opened again.
TEST_F(EditorFrame, AWorkspaceOpensItsFilesWhereTheirWindowsWere) {
  std::ofstream(Folder() / "b.c") << "int b;\n";
  const std::filesystem::path workspace = Folder() / "mine.kws";
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "File", "Open...");
  AnswerFileDialog(kavolt, Folder() / "b.c");
  Expect(kavolt, {"frame", "b.c"});
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "Tile Vertically");
  const auto sideBySide = [&] {
    const auto a = Expect(kavolt, {"frame", "a.c"}).Place();
    const auto b = Expect(kavolt, {"frame", "b.c"}).Place();
    return a && b && a->y == b->y && a->x != b->x;
  };
  ExpectState(sideBySide, "a.c and b.c side by side");
  SaveWorkspaceAs(kavolt, workspace);
  Step("a new workspace closes the files; the saved one brings them back");
  PickMenu(kavolt, {"Workspace", "New Workspace"});
  ExpectGone(kavolt, {"frame", "a.c"});
  PickMenu(kavolt, {"Workspace", "Open Workspace..."});
  AnswerFileDialog(kavolt, workspace);
  ExpectState(sideBySide, "a.c and b.c side by side again");
}

// The editor that is opened again brings back the files that were open when it closed.
TEST_F(EditorFrame, TheEditorOpensAgainWithTheFilesThatWereOpenInIt) {
  std::ofstream(Folder() / "b.c") << "int b;\n";
  Program& kavolt = OpenInEditor("a.c", "int a;\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "File", "Exit");
  ExpectGone(kavolt, {"frame", "a.c"});
  Step("open the editor again, on another file");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(b.c)\n");
  ExpectKeyboardIn(kavolt, {"frame", "b.c"});
  Expect(kavolt, {"frame", "a.c"});
}

}  // namespace
}  // namespace kavolt::journey
