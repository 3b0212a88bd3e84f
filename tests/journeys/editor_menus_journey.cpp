// The editor's menu items and tool buttons, each pressed as a person presses it, and judged by the
// text that the editor then saves.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

using EditorMenus = EditorJourneyBase;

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
  PickMenu(kavolt, {"Edit", "Undo Paste"});
  ExpectCaret(kavolt, "Ln 4, Col 1");
  PickMenu(kavolt, {"Edit", "Redo Paste"});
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
  PickEditorMenu(kavolt, "Untitled - Code Editor - [menus.c*]", "File", "Save");
  const std::string saved = "//xCone\nPNtwo\nthree\nCone\nPNtwo\nthree\n";
  ExpectState([&] { return test::ReadFile(Folder() / "menus.c") == saved; },
              "menus.c to hold \"" + saved + "\"");
}

// A second window on a file edits its text; Close All takes both windows.
TEST_F(EditorMenus, ANewWindowEditsTheSameFileAndCloseAllClosesEveryWindow) {
  Program& kavolt = OpenInEditor("twice.c", "text\n");
  const auto windows = [&] { return WindowsOn(kavolt, "twice.c").size(); };
  Step("open a second window on the file, and type in it");
  PickEditorMenu(kavolt, "Untitled - Code Editor - [twice.c]", "Window", "New Window");
  ExpectState([&] { return windows() == 2; }, "two windows on twice.c");
  You().Type("more ");
  You().Key("ctrl+s");
  ExpectState([&] { return test::ReadFile(Folder() / "twice.c") == "more text\n"; },
              "twice.c to hold what the second window typed");
  Step("close all windows");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Window", "Close All");
  ExpectState([&] { return windows() == 0; }, "no window on twice.c");
  Step("with no window left, the Window menu has no window to act on");
  ClickOn(kavolt, {"menu item", "Window", "Untitled - Code Editor"});
  for (const char* item : {"New Window", "Cascade", "Tile Horizontally", "Close All"}) {
    ExpectState(
        [&] {
          return !Expect(kavolt, {"menu item", item}).Enabled();
        },
        std::string(item) + " to be disabled");
  }
  You().Key("Escape");
}

// Building says in the output pane what this core answers; a pane's item hides it and shows it.
TEST_F(EditorMenus, CompileReportsInTheOutputPaneAndTheViewMenuHidesAndShowsIt) {
  Program& kavolt = OpenInEditor("unit.c", "int x;\n");
  Step("compile the file");
  PickMenu(kavolt, {"Build", "Compile"});
  ExpectState(
      [&] {
        const auto pane = kavolt.Find({"frame", "Output"});
        const auto text = pane ? pane->Find({"text", ""}) : std::nullopt;
        return text && text->Text().starts_with("unit.c: ");
      },
      "the output pane to report on unit.c");
  Step("hide the output pane, and show it again");
  const std::string window = "Untitled - Code Editor - [unit.c]";
  PickEditorMenu(kavolt, window, "View", "Output");
  ExpectGone(kavolt, {"frame", "Output"});
  PickEditorMenu(kavolt, window, "View", "Output");
  Expect(kavolt, {"frame", "Output"});
}

// A text file runs as a script, a script's selected lines run alone.
TEST_F(EditorMenus, RunAsScriptAndRunSelectionRunWhatTheyName) {
  std::ofstream(Folder() / "plain.txt")
      << "file.open(plain.out,1); file.lwrite(\"7\"); file.close()\n";
  Program& kavolt = OpenInEditor("part.kgs",
                                 "[Main]\n"
                                 "file.open(first.out,1); file.lwrite(\"1\"); file.close()\n"
                                 "file.open(second.out,1); file.lwrite(\"2\"); file.close()\n");
  Step("select the second statement and run the selection");
  You().Key("ctrl+End");
  You().Key("shift+Up");
  ExpectCaret(kavolt, "Ln 3, Col 1");
  PickMenu(kavolt, {"Debug", "Run Selection"});
  const std::filesystem::path second = Folder() / "second.out";
  ExpectState([&] { return std::filesystem::exists(second) && test::ReadFile(second) == "2\r\n"; },
              "the selected statement to write second.out");
  EXPECT_FALSE(std::filesystem::exists(Folder() / "first.out"));

  Step("open a text file and run it as a script");
  RaiseKavolt(kavolt);
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(plain.txt)\n");
  ExpectKeyboardIn(kavolt, {"frame", "plain.txt"});
  PickMenu(kavolt, {"Debug", "Run as Script"});
  const std::filesystem::path plain = Folder() / "plain.out";
  ExpectState([&] { return std::filesystem::exists(plain) && test::ReadFile(plain) == "7\r\n"; },
              "the text file's statement to write plain.out");
}

// Find in Files lists in the output pane the hits of the files below the folder typed, though
// what is typed starts the user folder, which the folder box holds.
TEST_F(EditorMenus, FindInFilesListsTheHitsBelowTheFolder) {
  const std::filesystem::path sources = Folder() / "us";
  std::filesystem::create_directories(sources / "sub");
  std::ofstream(sources / "top.c") << "needle at the top\n";
  std::ofstream(sources / "sub" / "deep.c") << "no\nneedle deep\n";
  std::ofstream(sources / "other.txt") << "needle in a file of another type\n";
  Program& kavolt = OpenInEditor("open.c", "int open;\n");
  Step("search for needle in the journey's folder and below");
  PickMenu(kavolt, {"Edit", "Find in Files..."});
  Expect(kavolt, {"dialog", "Find in Files"});
  TypeInto(kavolt, {"text", "Find what"}, "needle");
  FocusOn(kavolt, {"text", "In folder"});
  You().Key("ctrl+a");
  You().Type(sources.string());
  ClickOn(kavolt, {"check box", "Look in subfolders"});
  ExpectState(
      [&] {
        return Expect(kavolt, {"check box", "Look in subfolders"}).Checked();
      },
      "subfolders to be searched");
  ClickOn(kavolt, {"push button", "Find", "Find in Files"});
  ExpectGone(kavolt, {"dialog", "Find in Files"});
  const std::string listed = ExpectOutput(kavolt, "occurrence(s) found");
  EXPECT_NE(listed.find("2 occurrence(s) found."), std::string::npos) << listed;
  EXPECT_NE(listed.find("deep.c"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("other.txt"), std::string::npos) << listed;
}

// The options dialog's tab size holds in the open view and in the settings, and Restore Default
// Options brings back the default one.
TEST_F(EditorMenus, OptionsSetTheTabSizeAndRestoringTheDefaultsBringsItBack) {
  Program& kavolt = OpenInEditor("tabs.txt", "abcdefghij\n");
  Step("set the tab size to 2 in the options");
  const std::string window = "Untitled - Code Editor - [tabs.txt]";
  PickEditorMenu(kavolt, window, "Tools", "Options...");
  Expect(kavolt, {"dialog", "Editor Options"});
  FocusOn(kavolt, {"text", "Tab size"});
  You().Key("ctrl+a");
  You().Type("2");
  ClickOn(kavolt, {"push button", "OK", "Editor Options"});
  ExpectGone(kavolt, {"dialog", "Editor Options"});
  const std::filesystem::path settings = UserFolder() / "kavolt.ini";
  ExpectState([&] { return test::ReadFile(settings).find("TabSize=2") != std::string::npos; },
              "the settings to keep the tab size 2");

  Step("in overwrite mode, Tab goes to the next stop of 2, where the typing lands");
  ExpectKeyboardIn(kavolt, {"frame", "tabs.txt"});
  You().Key("Insert");
  You().Key("Tab");
  You().Type("X");
  You().Key("ctrl+s");
  ExpectState([&] { return test::ReadFile(Folder() / "tabs.txt") == "abXdefghij\n"; },
              "tabs.txt to hold X over the third letter");

  Step("restore the default options");
  PickEditorMenu(kavolt, window, "Tools", "Restore Default Options");
  ExpectState([&] { return test::ReadFile(settings).find("TabSize=4") != std::string::npos; },
              "the settings to keep the default tab size 4");
}

// The View menu shows and hides the bars and panes; the command pane runs the line typed into it.
TEST_F(EditorMenus, TheViewMenuTogglesBarsAndPanesAndTheCommandPaneRunsALine) {
  Program& kavolt = OpenInEditor("view.c", "int v;\n");
  const std::string window = "Untitled - Code Editor - [view.c]";
  Step("hide the Build bar and the Workspace pane, and show the Call Stack pane");
  PickEditorMenu(kavolt, window, "View", "Build");
  ExpectGone(kavolt, {"tool bar", "Build"});
  PickEditorMenu(kavolt, window, "View", "Workspace");
  ExpectGone(kavolt, {"frame", "Workspace"});
  PickEditorMenu(kavolt, window, "View", "Call Stack");
  Expect(kavolt, {"frame", "Call Stack"});
  PickEditorMenu(kavolt, window, "View", "Build");
  Expect(kavolt, {"tool bar", "Build"});

  Step("show the Command pane and run a statement in it");
  PickEditorMenu(kavolt, window, "View", "Command");
  std::vector<Accessible> texts = Expect(kavolt, {"frame", "Command"}).FindAll({"text", ""});
  ASSERT_EQ(texts.size(), 2u);
  // The line is typed above, what the core prints shows below.
  const auto top = [](const Accessible& text) { return text.Place() ? text.Place()->y : 0; };
  if (top(texts[1]) < top(texts[0])) std::swap(texts[0], texts[1]);
  const Box line = PlaceInSight(kavolt, texts[0], "the command line");
  You().Click(line.CentreX(), line.CentreY());
  ExpectState([&] { return texts[0].Focused(); }, "the command line to take the keys");
  You().Type("type printed from the pane\n");
  ExpectState([&] { return texts[1].Text().find("printed from the pane") != std::string::npos; },
              "the pane to show what the statement printed");
}

// Matching Bracket selects the partner of the bracket at the caret; Find Next repeats the search.
TEST_F(EditorMenus, MatchingBracketAndFindNextSelectWhatTheTypingReplaces) {
  Program& kavolt = OpenInEditor("pairs.c", "f(a, (b))\nb\n");
  Step("select the bracket that closes the first one, and type over it");
  You().Key("Right");
  ExpectCaret(kavolt, "Ln 1, Col 2");
  PickMenu(kavolt, {"Edit", "Matching Bracket"});
  ExpectCaret(kavolt, "Ln 1, Col 10");
  You().Type("]");

  Step("find b once in the dialog from the top, then again from the menu, and type over it");
  You().Key("ctrl+Home");
  ExpectCaret(kavolt, "Ln 1, Col 1");
  You().Key("ctrl+f");
  Expect(kavolt, {"dialog", "Find"});
  TypeInto(kavolt, {"text", "Find what"}, "b");
  ClickOn(kavolt, {"push button", "Find Next"});
  ClickOn(kavolt, {"push button", "Cancel", "Find"});
  ExpectGone(kavolt, {"dialog", "Find"});
  ExpectCaret(kavolt, "Ln 1, Col 8");
  PickMenu(kavolt, {"Edit", "Find Next"});
  ExpectCaret(kavolt, "Ln 2, Col 2");
  You().Type("X");
  You().Key("ctrl+s");
  ExpectState([&] { return test::ReadFile(Folder() / "pairs.c") == "f(a, (b)]\nX\n"; },
              "pairs.c to hold the typing over both selections");
}

}  // namespace
}  // namespace kavolt::journey
