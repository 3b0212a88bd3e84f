#include "core/project/workspace.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/sandbox.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const WorkspaceElement& folder) {
  std::vector<std::string> names;
  for (const auto& child : folder.children) names.push_back(child.name);
  return names;
}

class WorkspaceTest : public ::testing::Test {
 protected:
  WorkspaceTest() {
    test::WriteFile(a, "a");
    test::WriteFile(b, "b");
  }
  test::Sandbox sandbox;
  fs::path a = sandbox.Folder() / "a.c", b = sandbox.Folder() / "b.h";
  fs::path file = sandbox.Folder() / "my.kws";
  Workspace workspace;
};

TEST_F(WorkspaceTest, AddsRemovesAndMovesFilesBetweenFolders) {
  WorkspaceElement& sources = workspace.AddFolder("Sources");
  WorkspaceElement& headers = workspace.AddFolder("Headers");
  WorkspaceElement* first = workspace.AddFile(sources, a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(workspace.AddFile(headers, a), nullptr);  // listed already
  EXPECT_EQ(workspace.AddFile(*first, b), nullptr);   // not a folder
  ASSERT_NE(workspace.AddFile(sources, b), nullptr);

  EXPECT_EQ(workspace.Move(*first, headers), first);
  EXPECT_EQ(Names(sources), std::vector<std::string>{"b.h"});
  EXPECT_EQ(Names(headers), std::vector<std::string>{"a.c"});
  EXPECT_EQ(first->parent, &headers);
  EXPECT_EQ(workspace.Move(*first, headers), nullptr);  // its own folder

  // A file gone from the disk cannot be moved, and stays where it was.
  fs::remove(a);
  EXPECT_EQ(workspace.Move(*first, sources), nullptr);
  EXPECT_EQ(Names(headers), std::vector<std::string>{"a.c"});

  EXPECT_TRUE(workspace.Remove(*first));
  EXPECT_TRUE(headers.children.empty());
  EXPECT_FALSE(workspace.Remove(headers));
}

TEST_F(WorkspaceTest, IsKeptAcrossARestartWithMissingFiles) {
  WorkspaceElement& sources = workspace.AddFolder("Sources");
  workspace.AddFile(sources, a);
  workspace.AddFile(workspace.AddFolder("Other files"), sandbox.Folder() / "never.c");
  workspace.Save(file);

  Workspace again;
  again.Load(file);
  ASSERT_EQ(Names(again.Root()), (std::vector<std::string>{"Sources", "Other files"}));
  EXPECT_EQ(again.Root().children.back().children.front().path, sandbox.Folder() / "never.c");
  EXPECT_EQ(again.Root().children.front().parent, &again.Root());
  ASSERT_NE(again.Find(a), nullptr);
  EXPECT_EQ(again.Find(a)->parent, &again.Root().children.front());
  again.Save(sandbox.Folder() / "copy.kws");
  EXPECT_EQ(test::ReadFile(sandbox.Folder() / "copy.kws"), test::ReadFile(file));
}

TEST_F(WorkspaceTest, ABadFileLeavesTheWorkspaceAsItWas) {
  workspace.AddFile(workspace.AddFolder("Sources"), a);
  for (const char* text : {"", "something else\n", "kavolt workspace 1\nfile /x.c\n",
                           "kavolt workspace 1\nfolder F\nwhat\n"}) {
    test::WriteFile(file, text);
    EXPECT_THROW(workspace.Load(file), std::runtime_error) << text;
    EXPECT_EQ(Names(workspace.Root()), std::vector<std::string>{"Sources"});
  }
  EXPECT_THROW(workspace.Load(sandbox.Folder() / "none.kws"), std::runtime_error);
}

TEST_F(WorkspaceTest, AnswersThroughItsTable) {
  const abi::WorkspaceTable& table = workspace.Table();
  const abi::ElementHandle root = table.root(table.self);
  WorkspaceElement& folder = workspace.AddFolder("Sources");
  const abi::ElementHandle added = table.addFile(table.self, abi::ToWord(&folder), a.c_str());
  ASSERT_NE(added, 0);
  char text[abi::kTextCapacity];
  EXPECT_EQ(table.nameAndKind(table.self, added, text), 2);
  EXPECT_STREQ(text, "a.c");
  abi::ElementHandle children[4];
  EXPECT_EQ(table.children(table.self, root, children, 4), 1);
  EXPECT_EQ(children[0], abi::ToWord(&folder));
  EXPECT_EQ(table.findFile(table.self, a.c_str()), added);
  // The path display toggles through the element.
  const abi::ElementHandle f = abi::ToWord(&folder);
  EXPECT_EQ(table.handleCommand(table.self, f, 41732, 4, 0), 0);
  table.handleCommand(table.self, f, 41732, 2, 1);
  EXPECT_EQ(table.showPaths(table.self, f), 1);
  EXPECT_EQ(table.handleCommand(table.self, f, 41732, 4, 0), abi::kCommandHandled);
  EXPECT_EQ(table.handleCommand(table.self, added, 41728, 1, 0), abi::kCommandNotHandled);
  EXPECT_EQ(table.removeFile(table.self, added), 1);
  EXPECT_EQ(table.findFile(table.self, a.c_str()), 0);
}

}  // namespace
}  // namespace kavolt::core
