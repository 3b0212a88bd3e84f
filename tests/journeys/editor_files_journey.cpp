// The editor's File and Window menus and the buttons of its Standard bar, each pressed as a person
// presses it, and judged by the files that the editor then writes.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class EditorFiles : public EditorJourneyBase {
 protected:
  // A menu of the editor's window, whatever file its title names at the moment.
  void PickMenuOfEditor(const Program& kavolt, const std::string& menu, const std::string& item) {
    PickEditorMenu(kavolt, EditorTitle(kavolt), menu, item);
  }

  std::string EditorTitle(const Program& kavolt) {
    std::string title;
    ExpectState(
        [&] {
          const auto application = kavolt.Application();
          if (!application) return false;
          for (const Accessible& frame : application->FindAll({"frame", ""})) {
            if (frame.Name().starts_with(kEditorTitle)) title = frame.Name();
          }
          return !title.empty();
        },
        "the editor's window");
    return title;
  }

  static constexpr std::string_view kEditorTitle = "Untitled - Code Editor";

  // A file chooser, answered as a person answers it: the whole path typed over the proposed one.
  void AnswerFileDialog(const Program& kavolt, const std::filesystem::path& file) {
    ExpectKeyboardIn(kavolt, {"dialog", ""});
    You().Key("ctrl+a");
    You().Type(file.string() + "\n");
    ExpectGone(kavolt, {"dialog", ""});
  }

  void ExpectFile(const std::string& file, const std::string& text) {
    ExpectState(
        [&] {
          return std::filesystem::exists(Folder() / file) &&
                 test::ReadFile(Folder() / file) == text;
        },
        file + " to hold \"" + text + "\"");
  }
};

TEST_F(EditorFiles, OpenSaveAsSaveAllAndCloseWriteAndDropTheFilesTheyName) {
  std::ofstream(Folder() / "second.c") << "two\n";
  Program& kavolt = OpenInEditor("first.c", "one\n");

  Step("open the second file from the File menu");
  PickMenuOfEditor(kavolt, "File", "Open...");
  AnswerFileDialog(kavolt, Folder() / "second.c");
  ExpectKeyboardIn(kavolt, {"frame", "second.c"});

  Step("type in it and save it under another name");
  You().Type("2");
  PickMenuOfEditor(kavolt, "File", "Save As...");
  AnswerFileDialog(kavolt, Folder() / "copy.c");
  ExpectFile("copy.c", "2two\n");
  EXPECT_EQ(test::ReadFile(Folder() / "second.c"), "two\n");

  Step("go to the first file through the window list, and change both");
  ExpectKeyboardIn(kavolt, {"frame", "copy.c"});
  You().Type("3");
  ClickOn(kavolt, {"menu item", "Window", EditorTitle(kavolt)});
  ClickOn(kavolt, {"menu item", "2 first.c"});
  ExpectKeyboardIn(kavolt, {"frame", "first.c"});
  You().Type("1");
  PickMenuOfEditor(kavolt, "File", "Save All");
  ExpectFile("first.c", "1one\n");
  ExpectFile("copy.c", "23two\n");

  Step("close the first file's window");
  PickMenuOfEditor(kavolt, "File", "Close");
  ExpectGone(kavolt, {"frame", "first.c"});
  Expect(kavolt, {"frame", "copy.c"});
}

}  // namespace
}  // namespace kavolt::journey
