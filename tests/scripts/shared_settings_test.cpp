// The settings files of the user folder, as runs of scrivel meet them: named by another program,
// shared with runs beside them, unreadable, or beyond what the disk takes.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/sandbox.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;

// Long enough for a start under a sanitizer on a loaded machine, far shorter than for ever.
constexpr const char kBound[] = "timeout 20 ";

std::string Scrivel(const std::string& script) {
  return test::ProgramPath("scrivel").string() + " --user-dir u -e '" + script + "'";
}

// The user folder with the shipped zave.ini in it, as the first run leaves it.
std::string PrepareUserFolder() {
  EXPECT_EQ(test::RunCommand(Scrivel("type ready")).output, "ready\n");
  return test::ReadFile("u/zave.ini");
}

// Root reads through permissions unless it gives up the capabilities that let it.
std::string WithoutPermissionOverride() {
  return geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search " : "";
}

// Far beyond what the programs write, and sparse, so that it takes no disk.
constexpr std::uintmax_t kOversized = std::uintmax_t{400} << 20;
constexpr char kTooLarge[] = "it is larger than 4 MB, more than any settings file holds";

TEST(SharedSettings, AWorkspaceThatIsNoFileDoesNotHoldUpTheStart) {
  test::Sandbox sandbox;
  fs::create_directory("u");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  test::WriteFile("large.kws", "kavolt workspace 1\n");
  fs::resize_file("large.kws", kOversized);
  const fs::path large = sandbox.Folder() / "large.kws";
  const struct {
    std::string workspace;
    std::string cause;
  } cases[] = {
      {(sandbox.Folder() / "pipe").string(), "it is not a regular file"},
      {"/dev/zero", "it is not a regular file"},
      {large.string(), kTooLarge},
  };
  for (const auto& each : cases) {
    const std::string settings = "[CodeEditor]\nWorkspace=" + each.workspace + "\n";
    test::WriteFile("u/kavolt.ini", settings);
    const auto result = test::RunCommand(kBound + Scrivel("type started") + " 2>errors");
    EXPECT_EQ(result.status, 0) << each.workspace;
    EXPECT_EQ(result.output, "started\n") << each.workspace;
    EXPECT_EQ(test::ReadFile("errors"), "cannot read " + each.workspace + ": " + each.cause +
                                            "; the editor starts with a new workspace\n");
    EXPECT_EQ(test::ReadFile("u/kavolt.ini"), settings);
  }
  EXPECT_EQ(fs::file_size(large), kOversized);
}

// Each run reads zave.ini, adds its category and replaces the file: without a lock, runs that
// read the same old file keep only the last one's category.
TEST(SharedSettings, RunsSideBySideKeepEveryCategory) {
  test::Sandbox sandbox;
  PrepareUserFolder();
  constexpr int kRuns = 20;
  const auto result =
      test::RunCommand("for i in $(seq " + std::to_string(kRuns) + "); do (" + kBound +
                       Scrivel("zave.addcategory(Run'$i')") + " || echo failed) & done; wait");
  EXPECT_EQ(result.output, "");
  int kept = 0;
  for (int i = 1; i <= kRuns; ++i) {
    kept +=
        test::ReadFile("u/zave.ini").find("\nRun" + std::to_string(i) + "=") != std::string::npos;
  }
  EXPECT_EQ(kept, kRuns);
}

// The fitter says that it cannot read the file, and keeps it as it is rather than replace it with
// its defaults and one change.
TEST(SharedSettings, AFitterSettingsFileThatCannotBeReadIsNotReplaced) {
  test::Sandbox sandbox;
  const std::string shipped = PrepareUserFolder();
  const std::string path = (sandbox.Folder() / "u/zave.ini").string();
  const auto unreadable = [&] {
    fs::permissions("u/zave.ini", fs::perms::owner_write);
    return "Permission denied";
  };
  const auto pipe = [&] {
    fs::remove("u/zave.ini");
    EXPECT_EQ(mkfifo("u/zave.ini", 0600), 0);
    return "it is not a regular file";
  };
  const auto oversized = [&] {
    fs::resize_file("u/zave.ini", kOversized);
    return kTooLarge;
  };
  for (const auto& make :
       {std::function<const char*()>(unreadable), std::function<const char*()>(oversized),
        std::function<const char*()>(pipe)}) {
    test::WriteFile("u/zave.ini", shipped);
    const std::string cause = make();
    struct stat before {};
    ASSERT_EQ(stat("u/zave.ini", &before), 0);
    const auto result = test::RunCommand(kBound + WithoutPermissionOverride() +
                                         Scrivel("zave.addcategory(Z)") + " 2>&1");
    const std::string failure = "cannot read " + path + ": " + cause;
    EXPECT_EQ(result.status, 1) << cause;
    EXPECT_THAT(result.output,
                testing::HasSubstr(failure + "; the fitter starts with its defaults\n"));
    EXPECT_THAT(result.output, testing::HasSubstr("-e:1: zave.addcategory: " + failure +
                                                  ", so it is not saved over\n"));
    struct stat after {};
    ASSERT_EQ(stat("u/zave.ini", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << cause;  // not replaced
    EXPECT_EQ(after.st_size, before.st_size) << cause;
    if (fs::is_regular_file("u/zave.ini") && before.st_size == std::ssize(shipped)) {
      fs::permissions("u/zave.ini", fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(test::ReadFile("u/zave.ini"), shipped);
    }
  }
}

// The settings are written when the run ends, after the last statement that could fail.
TEST(SharedSettings, AFailedWriteAtTheEndOfARunIsSaid) {
  test::Sandbox sandbox;
  const std::string shipped = PrepareUserFolder();
  const auto result =
      test::RunCommand("ulimit -f 1; " + Scrivel("zave.tolerance = 0.25") + " 2>&1");
  EXPECT_EQ(result.output,
            "cannot write " + (sandbox.Folder() / "u/zave.ini").string() + ": File too large\n");
  EXPECT_EQ(test::ReadFile("u/zave.ini"), shipped);
}

}  // namespace
}  // namespace kavolt
