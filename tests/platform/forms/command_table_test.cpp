#include "platform/forms/command_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kavolt::platform::forms {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr MenuItem kRecent[] = {CommandItem("&1 one", 11), kSeparatorItem,
                                CommandItem("&2 two", 12)};
constexpr MenuItem kFile[] = {CommandItem("&Open", 1), PopupItem("&Recent", kRecent),
                              kSeparatorItem, CommandItem("E&xit", 2)};
constexpr MenuItem kBar[] = {PopupItem("&File", kFile), CommandItem("&More..", 3)};

// A window tells its pop-ups' items from the bar's own by where the walk finds them.
TEST(CommandTable, TheMenusCommandsComeInTheirOrderWithWhereTheyStand) {
  std::vector<std::pair<int, bool>> visited;
  ForEachCommandItem(kBar, [&visited](const MenuItem& item, bool inPopup) {
    visited.emplace_back(item.id, inPopup);
  });
  EXPECT_THAT(visited, ElementsAre(Pair(1, true), Pair(11, true), Pair(12, true), Pair(2, true),
                                   Pair(3, false)));
}

}  // namespace
}  // namespace kavolt::platform::forms
