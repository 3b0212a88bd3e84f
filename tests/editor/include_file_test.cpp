#include "editor/doc/include_file.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace kavolt::editor {
namespace {

TEST(IncludeFile, ReadsTheNameOfAnIncludeLine) {
  struct Case {
    const char* line;
    const char* name;  // null: no include
    bool angle;
  };
  const Case cases[] = {
      {"#include \"local.h\"", "local.h", false},
      {"  #  include <kavolt.h> // the library", "kavolt.h", true},
      {"\t#include\"sub/part.h\"", "sub/part.h", false},
      {"#include \"open", nullptr, false},
      {"#include <>", nullptr, false},
      {"#included \"x.h\"", nullptr, false},
      {"// #include \"x.h\"", nullptr, false},
      {"#define X 1", nullptr, false},
      {"", nullptr, false},
  };
  for (const Case& item : cases) {
    const auto include = IncludeOnLine(item.line);
    ASSERT_EQ(include.has_value(), item.name != nullptr) << item.line;
    if (!include) continue;
    EXPECT_EQ(include->name, item.name) << item.line;
    EXPECT_EQ(include->angleBrackets, item.angle) << item.line;
  }
}

TEST(IncludeFile, FindsTheFileBesideTheIncludingOne) {
  test::Sandbox sandbox;
  test::WriteFile("src/sub/part.h", "x\r\n");
  const auto found = ResolveInclude({"sub/part.h", false}, "src/main.c");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, sandbox.Folder() / "src" / "sub" / "part.h");
  EXPECT_FALSE(ResolveInclude({"part.h", false}, "src/main.c"));  // not beside it
  EXPECT_FALSE(ResolveInclude({"sub", true}, "src/main.c"));      // a folder
  EXPECT_FALSE(ResolveInclude({"sub/part.h", false}, ""));        // an untitled document
}

}  // namespace
}  // namespace kavolt::editor
