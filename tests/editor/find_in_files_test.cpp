#include "editor/find/find_in_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/editor/editor_host.h"
#include "support/sandbox.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;

TEST(Wildcard, MatchesAsTheFolderListingDoes) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.c", "main.c", true},
      {"*.c", "MAIN.C", true},
      {"*.c", "main.cpp", false},
      {"*.*", "Makefile", true},
      {"*.*", "a.b.c", true},
      {"m?in.*", "main", true},
      {"a*b*c", "aXbYbc", true},
      {"a*b*c", "aXbYbd", false},
      {"", "x", false},
      {"*.kgs", "run.kgs.bak", false},
      {"*", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// The core's own search of one file, and a break after a number of checks.
class CoreSearcher : public FileSearcher {
 public:
  void Search(const fs::path& file, std::string_view text, std::int32_t flags,
              std::vector<FileHit>& hits) override {
    core::SearchFile(file, text, flags, &Collect, abi::ToWord(&hits));
  }
  bool BreakRequested() override { return ++checks > breakAfter; }

  static void Collect(abi::Word sink, const char* text, std::int32_t line) {
    abi::FromWord<std::vector<FileHit>*>(sink)->push_back({text, line});
  }

  int checks = 0;
  int breakAfter = 1 << 30;
};

class FindInFiles : public ::testing::Test {
 protected:
  FindInFiles() {
    test::WriteFile(root / "a.c", "int x;\nX = 1;\r\nnone\n");
    test::WriteFile(root / "notes", "x marks\n");
    test::WriteFile(root / "sub/b.h", "y\nxx\n");
    test::WriteFile(root / "sub/deep/c.c", "x\n");
    fs::create_directory_symlink(root, root / "sub/back");  // a loop
  }

  std::vector<std::string> Search(std::string_view patterns, std::int32_t flags) {
    lines.clear();
    total = FolderSearch(searcher, [&](const std::string& line) {
              lines.push_back(line);
            }).Run(root, patterns, "x", flags);
    return lines;
  }

  test::Sandbox sandbox;
  fs::path root = sandbox.Folder() / "tree";
  CoreSearcher searcher;
  std::vector<std::string> lines;
  int total = 0;
};

TEST_F(FindInFiles, WalksALinkLoopOnceAndListsEveryHitOnce) {
  const std::string a = (root / "a.c").string(), b = (root / "sub/b.h").string();
  const std::string c = (root / "sub/deep/c.c").string();
  EXPECT_EQ(Search("*.c;*.h", kSearchSubfolders),
            (std::vector<std::string>{a + "(1): int x;\n", a + "(2): X = 1;\n", b + "(2): xx\n",
                                      c + "(1): x\n"}));
  EXPECT_EQ(total, 4);
  // Case matters with its bit; subfolders only with theirs; a trailing ';' finds nothing more.
  EXPECT_EQ(Search("*.c;", abi::kSearchMatchCase), (std::vector<std::string>{a + "(1): int x;\n"}));
  EXPECT_EQ(Search("*.*", abi::kSearchWholeWord).size(), 3u);  // notes has no dot
}

// A NUL in a hit's line is listed as the view draws it, and the rest of the line after it.
TEST_F(FindInFiles, ALineWithANulIsListedWhole) {
  test::WriteFile(root / "nul.bin", std::string("x\0cafe\0\n", 8));
  EXPECT_EQ(Search("*.bin", 0),
            (std::vector<std::string>{(root / "nul.bin").string() + "(1): x\u2400cafe\u2400\n"}));
}

TEST_F(FindInFiles, ABreakEndsTheWalkWithTheHitsSoFar) {
  searcher.breakAfter = 0;
  EXPECT_EQ(Search("*.c", kSearchSubfolders).size(), 2u);
  EXPECT_EQ(total, 2);
}

TEST_F(FindInFiles, AListedLineJumpsToItsFile) {
  Search("*.h", kSearchSubfolders);
  ASSERT_EQ(lines.size(), 1u);
  const auto target = ParseJumpLine("  " + lines[0]);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->file, root / "sub/b.h");
  EXPECT_EQ(target->line, 1);
  fs::current_path(root);
  EXPECT_TRUE(ParseJumpLine("a.c(1)   x"));  // exactly ten characters
  EXPECT_FALSE(ParseJumpLine("a.c(1)   "));
  for (const char* line : {"sub(3): a folder", "gone.c(3): no file", "a.c(): no number here",
                           "(3)a.c: no path first", "a.c 3: no parentheses"}) {
    EXPECT_FALSE(ParseJumpLine(line)) << line;
  }
}

}  // namespace
}  // namespace kavolt::editor
