#include "editor/debug/workspace_commands.h"

#include <gtest/gtest.h>

namespace kavolt::editor {
namespace {

constexpr int kFolder = 1, kFile = 2, kHostCode = 14, kOther = 0;

TEST(WorkspaceCommands, ACommandLeftToTheTreeActsOnTheElementsItSuits) {
  struct Case {
    int command, kind;
    bool hasChildren;
    DefaultAction action;
  };
  const Case cases[] = {
      {41728, kFolder, false, DefaultAction::AddFiles},
      {41728, kFile, false, DefaultAction::None},
      {41729, kHostCode, false, DefaultAction::Remove},
      {41729, kFolder, true, DefaultAction::None},
      {41732, kOther, true, DefaultAction::ShowPaths},
      {41732, kFolder, false, DefaultAction::None},  // nothing to show paths of
      {41739, kFile, false, DefaultAction::Open},
      {41739, kFolder, true, DefaultAction::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " on kind " << c.kind);
    EXPECT_EQ(DefaultActionOf(c.command, c.kind, c.hasChildren), c.action);
  }
}

TEST(WorkspaceCommands, AMissingFileIsOfferedForCreationUnlessItIsCompiledCode) {
  EXPECT_EQ(WhenOpening("/w/a.c", true), MissingFile::Open);
  EXPECT_EQ(WhenOpening("/w/a.c", false), MissingFile::AskToCreate);
  EXPECT_EQ(WhenOpening("/w/a.KCO", false), MissingFile::NotBuilt);
  EXPECT_EQ(WhenOpening("/w/a.kco", true), MissingFile::Open);
}

TEST(WorkspaceCommands, AFileDropsOnAnotherFolderOnly) {
  EXPECT_TRUE(IsDropTarget(kFolder, false));
  EXPECT_FALSE(IsDropTarget(kFolder, true));
  EXPECT_FALSE(IsDropTarget(kFile, false));
}

TEST(WorkspaceCommands, EveryFileSharesOneMenuAndFoldersHaveTheirs) {
  const auto commandsOf = [](int kind) {
    std::vector<int> commands;
    for (const platform::forms::MenuItem& item : WorkspaceMenu(kind)) commands.push_back(item.id);
    return commands;
  };
  EXPECT_EQ(commandsOf(kHostCode), (std::vector<int>{41739, 41729}));
  EXPECT_EQ(commandsOf(kFile), commandsOf(7));
  EXPECT_EQ(commandsOf(kFolder), (std::vector<int>{41728, 41732}));
  EXPECT_TRUE(commandsOf(kOther).empty());
}

}  // namespace
}  // namespace kavolt::editor
