#include "editor/debug/workspace_order.h"

#include <gtest/gtest.h>

namespace kavolt::editor {
namespace {

std::vector<std::string> InsertAll(const std::vector<std::string>& names) {
  std::vector<std::string> items;
  for (const std::string& name : names)
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(FileInsertIndex(items, name)), name);
  return items;
}

TEST(WorkspaceOrder, SortsByExtensionThenName) {
  EXPECT_EQ(InsertAll({"b.c", "a.h", "a.c"}), (std::vector<std::string>{"a.c", "b.c", "a.h"}));
  EXPECT_EQ(InsertAll({"Z.C", "x.c (read only)", "y.c", "make"}),
            (std::vector<std::string>{"make", "x.c (read only)", "y.c", "Z.C"}));
  // With paths shown, the file's own name and extension count, not its folder's.
  EXPECT_EQ(InsertAll({"lib/b.c", "v (2)/a.c", "lib.d/make", "/top/a.h"}),
            (std::vector<std::string>{"lib.d/make", "v (2)/a.c", "lib/b.c", "/top/a.h"}));
}

}  // namespace
}  // namespace kavolt::editor
