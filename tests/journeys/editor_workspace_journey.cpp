// The editor's Workspace and Build menus as a person uses them, judged by the workspace files that
// the editor writes and reads back, and by what the output pane reports.
#include <fstream>

#include "journeys/support/editor_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class EditorWorkspace : public EditorJourneyBase {
 protected:
  void PickWorkspaceItem(const Program& kavolt, const std::string& item) {
    PickMenu(kavolt, {"Workspace", item});
  }

  std::string OutputText(const Program& kavolt) {
    const auto pane = kavolt.Find({"frame", "Output"});
    const auto text = pane ? pane->Find({"text", ""}) : std::nullopt;
    return text ? text->Text() : std::string();
  }
};

TEST_F(EditorWorkspace, FilesAddedToASavedWorkspaceComeBackWhenItIsOpenedAgain) {
  std::ofstream(Folder() / "lib.c") << "int lib;\n";
  std::filesystem::create_directories(Folder() / "project");
  const std::filesystem::path workspace = Folder() / "project" / "mine.kws";
  Program& kavolt = OpenInEditor("main.c", "int main;\n");

  Step("add the open file, and save the workspace under a name");
  PickWorkspaceItem(kavolt, "Add Active File");
  Expect(kavolt, {"table cell", "main.c"});
  PickWorkspaceItem(kavolt, "Save Workspace As...");
  AnswerFileDialog(kavolt, workspace);
  ExpectState(
      [&] {
        return std::filesystem::exists(workspace) &&
               test::ReadFile(workspace).find("main.c") != std::string::npos;
      },
      workspace.string() + " to list main.c");

  Step("add another file to the source folder, and save the workspace again");
  ClickOn(kavolt, {"table cell", "Source Files"});
  PickWorkspaceItem(kavolt, "Add Files to Folder...");
  AnswerFileDialog(kavolt, Folder() / "lib.c");
  Expect(kavolt, {"table cell", "lib.c"});
  PickWorkspaceItem(kavolt, "Save Workspace");
  ExpectState([&] { return test::ReadFile(workspace).find("lib.c") != std::string::npos; },
              workspace.string() + " to list lib.c");

  Step("show the folder's paths, which are the workspace's own");
  // The folder stays open through the save.
  Expect(kavolt, {"table cell", "lib.c"});
  ClickOn(kavolt, {"table cell", "Source Files"});
  PickWorkspaceItem(kavolt, "Show Paths");
  const std::string path = std::filesystem::path("..") / "lib.c";
  Expect(kavolt, {"table cell", path});
  PickWorkspaceItem(kavolt, "Show Paths");
  Expect(kavolt, {"table cell", "lib.c"});

  Step("open a file from the tree");
  ClickOn(kavolt, {"table cell", "lib.c"});
  PickWorkspaceItem(kavolt, "Open File");
  ExpectKeyboardIn(kavolt, {"frame", "lib.c"});

  Step("build, which saves what was typed first, and rebuild all");
  You().Type("x");
  PickShadowedItem(kavolt, EditorTitle(kavolt), "Build", "Build");
  ExpectState([&] { return test::ReadFile(Folder() / "lib.c") == "xint lib;\n"; },
              "lib.c to be saved before the build");
  ExpectState([&] { return OutputText(kavolt).starts_with("mine.kws: "); },
              "the output pane to report on the workspace");
  PickMenu(kavolt, {"Build", "Rebuild All"});
  ExpectState(
      [&] {
        const std::string text = OutputText(kavolt);
        return text.find("mine.kws: ", 1) != std::string::npos;
      },
      "a second report on the workspace");

  Step("start a new workspace, then open the saved one again");
  PickWorkspaceItem(kavolt, "New Workspace");
  ExpectGone(kavolt, {"table cell", "main.c"});
  ExpectGone(kavolt, {"frame", "lib.c"});
  PickWorkspaceItem(kavolt, "Open Workspace...");
  AnswerFileDialog(kavolt, workspace);
  // The new workspace has not changed: nothing asks whether to save it.
  ExpectState([&] { return EditorTitle(kavolt).starts_with("mine - "); }, "mine to be open");
  Expect(kavolt, {"table cell", "main.c"});
  Expect(kavolt, {"table cell", "lib.c"});
}

}  // namespace
}  // namespace kavolt::journey
