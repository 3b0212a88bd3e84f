#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "support/sandbox.h"

// The permissions that each file had at the moment its permissions were changed, while a test
// watches; a save's own call stands in for the moment before it.
std::vector<mode_t>* permissionsBeforeChange = nullptr;

extern "C" __attribute__((visibility("default"))) int fchmod(int descriptor, mode_t mode) {
  struct stat status {};
  if (permissionsBeforeChange != nullptr && fstat(descriptor, &status) == 0) {
    permissionsBeforeChange->push_back(status.st_mode & ACCESSPERMS);
  }
  return static_cast<int>(syscall(SYS_fchmod, descriptor, mode));
}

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

// The new file of a private one is never open to others on its way, even with no umask at all:
// whoever opened it then could read everything that it goes on to hold.
TEST(FileReplacement, OpensTheDraftOfAPrivateFileToNoOneElse) {
  test::Sandbox sandbox;
  test::WriteFile("private", "old");
  ASSERT_EQ(chmod("private", 0600), 0);
  std::vector<mode_t> seen;
  permissionsBeforeChange = &seen;
  const mode_t mask = umask(0);
  const bool replaced = ReplaceFile("private", "secret");
  umask(mask);
  permissionsBeforeChange = nullptr;
  ASSERT_TRUE(replaced);
  ASSERT_FALSE(seen.empty());
  for (const mode_t before : seen) {
    EXPECT_EQ(before & ~0600U, 0U) << std::oct << before;
  }
  struct stat status {};
  ASSERT_EQ(stat("private", &status), 0);
  EXPECT_EQ(status.st_mode & ACCESSPERMS, 0600U);
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A link planted in a sticky folder that everybody may write to, as /tmp is, is followed only
// where the kernel guarding such folders would follow it; a refused save changes nothing.
TEST(FileReplacement, FollowsALinkInASharedFolderOnlyWhereTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  struct Case {
    const char* what;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t linkOwner;
    bool followed;
  };
  const uid_t self = geteuid();
  const Case cases[] = {
      {"another user's link in a shared folder", self, 01777, kNobody, false},
      {"the user's own link in a shared folder", kNobody, 01777, self, true},
      {"the folder owner's link in a shared folder", kNobody, 01777, kNobody, true},
      {"another user's link in a folder without the sticky bit", self, 0777, kNobody, true},
      {"another user's link in a sticky folder that others cannot write", self, 01775, kNobody,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Sandbox sandbox;
    test::WriteFile("mine", "precious");
    fs::create_directory("shared");
    ASSERT_EQ(chown("shared", c.folderOwner, kNoGroup), 0);
    ASSERT_EQ(chmod("shared", c.folderMode), 0);
    // Two links on the way, the refused one second, so that each link is judged.
    fs::create_symlink("../mine", "shared/plot.pdf");
    ASSERT_EQ(lchown("shared/plot.pdf", c.linkOwner, kNoGroup), 0);
    fs::create_symlink("shared", "through");
    errno = 0;
    EXPECT_EQ(ReplaceFile("through/plot.pdf", "%PDF"), c.followed);
    EXPECT_EQ(test::ReadFile("mine"), c.followed ? "%PDF" : "precious");
    if (!c.followed) {
      EXPECT_EQ(errno, EACCES);
    }
    EXPECT_TRUE(fs::is_symlink("shared/plot.pdf"));
    EXPECT_EQ(std::distance(fs::directory_iterator("shared"), {}), 1);
  }
}

TEST(FileReplacement, RefusesALoopOfLinks) {
  test::Sandbox sandbox;
  fs::create_symlink("b", "a");
  fs::create_symlink("a", "b");
  EXPECT_FALSE(ReplaceFile("a", "new"));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_TRUE(fs::is_symlink("a"));
}

// A file of a shared group stays in that group, and root's save keeps its owner too.
TEST(FileReplacement, KeepsTheOwnerAndTheGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner and group needs root";
  test::Sandbox sandbox;
  test::WriteFile("shared", "old");
  ASSERT_EQ(chown("shared", kNobody, kNoGroup), 0);
  ASSERT_EQ(chmod("shared", 0660), 0);
  ASSERT_TRUE(ReplaceFile("shared", "new"));
  struct stat status {};
  ASSERT_EQ(stat("shared", &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
  EXPECT_EQ(status.st_gid, kNoGroup);
  EXPECT_EQ(status.st_mode & ACCESSPERMS, 0660U);
  EXPECT_EQ(test::ReadFile("shared"), "new");
}

TEST(IsSameFile, SeesOneFileThroughEveryPathAndLink) {
  test::Sandbox sandbox;
  test::WriteFile("folder/a", "x");
  test::WriteFile("b", "x");
  fs::create_symlink("folder/a", "link");
  ASSERT_EQ(link("folder/a", "hard"), 0);
  EXPECT_TRUE(IsSameFile("folder/a", "./folder/../folder/a"));
  EXPECT_TRUE(IsSameFile("link", fs::absolute("hard")));
  EXPECT_FALSE(IsSameFile("folder/a", "b"));
  EXPECT_FALSE(IsSameFile("folder/a", "absent"));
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
