#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "support/sandbox.h"

namespace kavolt::platform {
namespace {

namespace fs = std::filesystem;

int CountFiles() { return std::distance(fs::directory_iterator("."), {}); }

TEST(FileReplacement, KeepsTheOldFileUntilCommitted) {
  test::Sandbox sandbox;
  test::WriteFile("a", "old");
  {
    FileReplacement abandoned("a");
    EXPECT_TRUE(abandoned.Write("new"));
  }
  EXPECT_EQ(test::ReadFile("a"), "old");
  EXPECT_EQ(CountFiles(), 1);
  EXPECT_FALSE(ReplaceFile("absent/a", "new"));
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileReplacement, FollowsLinksAndKeepsPermissions) {
  test::Sandbox sandbox;
  test::WriteFile("a", "old");
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions("a", ownerOnly);
  fs::create_symlink("a", "link");
  ASSERT_TRUE(ReplaceFile("link", "new"));
  EXPECT_EQ(test::ReadFile("a"), "new");
  EXPECT_EQ(fs::status("a").permissions(), ownerOnly);
}

TEST(FileReplacement, FailsWhenTheFileCannotGrow) {
  test::Sandbox sandbox;
  test::WriteFile("a", "old");
  const auto writeUnderALimit = [] {
    const rlimit limit{100, 100};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(ReplaceFile("a", std::string(1000, 'x')) ? 0 : errno);
  };
  EXPECT_EXIT(writeUnderALimit(), testing::ExitedWithCode(EFBIG), "");
  EXPECT_EQ(test::ReadFile("a"), "old");
  EXPECT_EQ(CountFiles(), 1);
}

}  // namespace
}  // namespace kavolt::platform
