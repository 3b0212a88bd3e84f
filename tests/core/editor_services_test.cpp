// The core's services for the code editor, through their table.
#include "core/editor/editor_services.h"

#include <gtest/gtest.h>

#include <string>

#include "support/session_test.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;

std::string Cut(const std::string& buffer) { return buffer.c_str(); }

class EditorServicesTest : public test::SessionTest {
 protected:
  const abi::EditorServicesTable& table = core.EditorSide().Table();
  std::string buffer = std::string(abi::kTextCapacity, '\0');
};

void Collect(abi::Word context, const char* text) { *abi::FromWord<std::string*>(context) += text; }

TEST_F(EditorServicesTest, RedirectsWhatTheCorePrintsAndGivesTheTargetBack) {
  std::string received;
  const abi::OutputTarget target{Collect, abi::ToWord(&received)};
  abi::OutputTarget previous{Collect, 1};
  table.redirectOutput(table.self, &target, &previous);
  EXPECT_EQ(previous.sink, nullptr);  // the results log
  Run("type one; type two");
  EXPECT_EQ(received, "one\ntwo\n");
  EXPECT_EQ(log.str(), "");
  table.redirectOutput(table.self, &previous, nullptr);
  EXPECT_EQ(Run("type three"), "three\n");
  EXPECT_EQ(received, "one\ntwo\n");
}

TEST_F(EditorServicesTest, NamesItsFoldersAndTheStateOfFiles) {
  for (const auto kind :
       {abi::CoreFolder::Program, abi::CoreFolder::Project, abi::CoreFolder::Default}) {
    ASSERT_EQ(table.folder(table.self, static_cast<std::int32_t>(kind), buffer.data()), 1);
    EXPECT_TRUE(Cut(buffer).ends_with('/')) << Cut(buffer);
  }
  EXPECT_EQ(fs::path(Cut(buffer)), core.UserFolder() / "");
  EXPECT_EQ(table.folder(table.self, 3, buffer.data()), 0);

  const fs::path file = sandbox.Folder() / "f.c";
  test::WriteFile(file, "12345");
  abi::FileStatus status;
  EXPECT_EQ(table.fileStatus(table.self, file.c_str(), &status), 1);
  EXPECT_EQ(status.size, 5);
  EXPECT_GT(status.modified, 1'600'000'000);
  EXPECT_EQ(status.attributes, 0);
  EXPECT_EQ(table.fileStatus(table.self, sandbox.Folder().c_str(), nullptr), 2);
  EXPECT_EQ(table.fileStatus(table.self, (sandbox.Folder() / "none").c_str(), &status), 0);
  EXPECT_EQ(table.fileStatus(table.self, nullptr, &status), 0);

  EXPECT_EQ(table.setAttributes(table.self, file.c_str(), abi::kAttributeReadOnly, 0), 1);
  table.fileStatus(table.self, file.c_str(), &status);
  EXPECT_EQ(status.attributes, abi::kAttributeReadOnly);
  EXPECT_EQ(table.setAttributes(table.self, file.c_str(), 0, abi::kAttributeReadOnly), 1);
  table.fileStatus(table.self, file.c_str(), &status);
  EXPECT_EQ(status.attributes, 0);
  EXPECT_EQ(table.setAttributes(table.self, sandbox.Folder().c_str(), 1, 0), 0);
  // Hidden goes with a name that begins with a dot: what would need a rename is refused.
  const fs::path dotted = sandbox.Folder() / ".f.c";
  test::WriteFile(dotted, "x");
  EXPECT_EQ(table.setAttributes(table.self, file.c_str(), abi::kAttributeHidden, 0), 0);
  EXPECT_EQ(table.setAttributes(table.self, dotted.c_str(), 0, abi::kAttributeHidden), 0);
  EXPECT_EQ(table.setAttributes(table.self, dotted.c_str(), abi::kAttributeHidden, 0), 1);
  EXPECT_EQ(table.fileStatus(table.self, dotted.c_str(), &status), 1);
  EXPECT_EQ(status.attributes, abi::kAttributeHidden);
}

TEST_F(EditorServicesTest, ResolvesIncludesAndSaysThatKavoltCIsNotCompiled) {
  const fs::path source = sandbox.Folder() / "src" / "main.c";
  const fs::path shipped = sandbox.Folder() / "include";
  test::WriteFile(source, "#include \"local.h\"\n");
  test::WriteFile(source.parent_path() / "local.h", "");
  test::WriteFile(shipped / "system.h", "");
  EXPECT_EQ(ResolveInclude("\"local.h\"", source, shipped), source.parent_path() / "local.h");
  EXPECT_EQ(ResolveInclude("<local.h>", source, shipped), fs::path());  // not beside the source
  EXPECT_EQ(ResolveInclude(" <system.h> ", source, shipped), shipped / "system.h");
  EXPECT_EQ(ResolveInclude("\"missing.h\"", source, shipped), fs::path());
  EXPECT_EQ(ResolveInclude("\"\"", source, shipped), fs::path());
  EXPECT_EQ(table.resolveInclude(table.self, "\"missing.h\"", source.c_str(), buffer.data()), 0);

  EXPECT_EQ(table.compile(table.self, source.c_str(), buffer.data()), abi::kNotCompiled);
  EXPECT_NE(Cut(buffer).find("not compiled"), std::string::npos);
  EXPECT_EQ(table.parseSource(table.self, source.c_str(), buffer.data()), abi::kNotCompiled);
  const std::string keywords = table.keywords(table.self);
  for (const char* word : {" while ", " struct ", "auto "})
    EXPECT_NE(keywords.find(word), std::string::npos);
}

TEST_F(EditorServicesTest, KeepsTheWorkspaceInItsFileAndReadsItAtTheNextStart) {
  Workspace& workspace = core.EditorSide().GetWorkspace();
  EXPECT_EQ(workspace.Root().children.size(), 2u);  // the folders of a new workspace
  EXPECT_FALSE(workspace.Modified());
  const fs::path file = sandbox.Folder() / "mine.kws";
  workspace.AddFile(workspace.Root().children.front(), sandbox.Folder() / "gone.c");
  EXPECT_EQ(table.workspaceModified(table.self), 1);
  ASSERT_EQ(table.saveWorkspace(table.self, file.c_str(), buffer.data()), 1);
  EXPECT_EQ(table.workspaceModified(table.self), 0);
  table.workspaceFile(table.self, buffer.data());
  EXPECT_EQ(Cut(buffer), file.string());

  EditorServices restarted(core.UserFolder());
  EXPECT_EQ(restarted.WorkspaceFile(), file);
  ASSERT_NE(restarted.GetWorkspace().Find(sandbox.Folder() / "gone.c"), nullptr);  // missing, kept

  // A file that is not a workspace leaves the workspace as it was, and is not written over.
  test::WriteFile(file, "not a workspace\n");
  EXPECT_EQ(table.openWorkspace(table.self, file.c_str(), buffer.data()), 0);
  EXPECT_NE(Cut(buffer).find("not a workspace"), std::string::npos);
  EXPECT_NE(workspace.Find(sandbox.Folder() / "gone.c"), nullptr);
  EditorServices again(core.UserFolder());
  EXPECT_EQ(again.WorkspaceFile(), again.DefaultWorkspaceFile());
  EXPECT_EQ(test::ReadFile(file), "not a workspace\n");

  ASSERT_EQ(table.newWorkspace(table.self, nullptr, buffer.data()), 1);
  EXPECT_EQ(workspace.Find(sandbox.Folder() / "gone.c"), nullptr);
  EXPECT_EQ(core.EditorSide().WorkspaceFile(), core.EditorSide().DefaultWorkspaceFile());
  // The new workspace is in its file at once, with nothing left to save.
  EXPECT_EQ(table.workspaceModified(table.self), 0);
  EditorServices renewed(core.UserFolder());
  EXPECT_EQ(renewed.GetWorkspace().Find(sandbox.Folder() / "gone.c"), nullptr);
  EXPECT_EQ(renewed.GetWorkspace().Root().children.size(), 2u);
}

}  // namespace
}  // namespace kavolt::core
