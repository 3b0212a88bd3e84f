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

TEST(SharedSettings, AWorkspaceThatIsNoFileDoesNotHoldUpTheStart) {
  test::Sandbox sandbox;
  fs::create_directory("u");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  for (const std::string& workspace :
       {(sandbox.Folder() / "pipe").string(), std::string("/dev/zero")}) {
    const std::string settings = "[CodeEditor]\nWorkspace=" + workspace + "\n";
    test::WriteFile("u/kavolt.ini", settings);
    const auto result = test::RunCommand(kBound + Scrivel("type started"));
    EXPECT_EQ(result.status, 0) << workspace;
    EXPECT_EQ(result.output, "started\n") << workspace;
    EXPECT_EQ(test::ReadFile("u/kavolt.ini"), settings);
  }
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
  for (const auto& make :
       {std::function<const char*()>(unreadable), std::function<const char*()>(pipe)}) {
    test::WriteFile("u/zave.ini", shipped);
    const std::string cause = make();
    const auto result = test::RunCommand(kBound + WithoutPermissionOverride() +
                                         Scrivel("zave.addcategory(Z)") + " 2>&1");
    const std::string failure = "cannot read " + path + ": " + cause;
    EXPECT_EQ(result.status, 1) << cause;
    EXPECT_THAT(result.output,
                testing::HasSubstr(failure + "; the fitter starts with its defaults\n"));
    EXPECT_THAT(result.output, testing::HasSubstr("-e:1: zave.addcategory: " + failure +
                                                  ", so it is not saved over\n"));
    if (fs::is_regular_file("u/zave.ini")) {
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
