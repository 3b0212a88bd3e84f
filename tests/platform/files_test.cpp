#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A save that was killed leaves its draft; the next save in that folder removes it, and leaves the
// drafts of living processes and files of other names alone.
TEST(FileReplacement, RemovesTheDraftsOfEndedProcesses) {
  test::Sandbox sandbox;
  const pid_t ended = fork();
  if (ended == 0) std::_Exit(0);
  waitpid(ended, nullptr, 0);
  const std::string orphan = ".kavolt-" + std::to_string(ended) + "-0.tmp";
  const std::string living = ".kavolt-" + std::to_string(getpid()) + "-7.tmp";
  for (const std::string& name : {orphan, living, std::string(".kavolt-x-0.tmp"),
                                  ".kavolt-" + std::to_string(ended) + "-0.tmp.keep"}) {
    test::WriteFile(name, "draft");
  }
  ASSERT_TRUE(ReplaceFile("a", "new"));
  EXPECT_FALSE(fs::exists(orphan));
  EXPECT_TRUE(fs::exists(living));
  EXPECT_EQ(CountFiles(), 4);
}

TEST(RegularFile, RefusesAtOnceWhatIsNoRegularFile) {
  test::Sandbox sandbox;
  test::WriteFile("a", "data");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  fs::create_directory("folder");
  EXPECT_EQ(ReadRegularFile("a"), "data");
  for (const char* name : {"pipe", "folder", "/dev/zero"}) {
    EXPECT_FALSE(ReadRegularFile(name)) << name;  // a pipe without a writer would block
    EXPECT_EQ(ReadFailure(name), "it is not a regular file") << name;
  }
  EXPECT_FALSE(ReadRegularFile("none"));
  EXPECT_EQ(ReadFailure("none"), "No such file or directory");
}

// The size that the system gives ahead is only a start: a file that says it is empty while it has
// content, as those of /proc do, is read whole too, and a large one in one piece.
TEST(ReadFile, ReadsEveryByteWhateverTheSizeGivenAhead) {
  test::Sandbox sandbox;
  std::string large(3 << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7919 >> 5);
  test::WriteFile("large", large);
  test::WriteFile("empty", "");
  EXPECT_EQ(ReadFile("large"), large);
  EXPECT_EQ(ReadFile("empty"), "");
  const std::optional<std::string> status = ReadFile("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("\nVmRSS:"), std::string::npos);
  EXPECT_TRUE(status->ends_with('\n'));
  EXPECT_FALSE(ReadFile("none"));
}

}  // namespace
}  // namespace kavolt::platform
