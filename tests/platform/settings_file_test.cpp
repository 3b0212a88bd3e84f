#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/faults.h"
#include "support/sandbox.h"

namespace kavolt::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char kSettings[] = "[Kept]\nA=1\nB=2\n";

TEST(Settings, AMissingFileIsEmptyAndAnUnreadableOneIsNone) {
  test::Sandbox sandbox;
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_EQ(LoadSettings("none.ini")->Text(), "");
  EXPECT_FALSE(LoadSettings("pipe"));
  EXPECT_EQ(SettingsReadFailure("pipe"), "cannot read pipe: it is not a regular file");
  EXPECT_FALSE(LoadSettings("/dev/zero"));
}

// Root reads through permissions, so the child gives up the rights that let it.
TEST(Settings, AFileThatCannotBeReadIsNeverSavedOver) {
  test::Sandbox sandbox;
  test::WriteFile("a.ini", kSettings);
  fs::permissions("a.ini", fs::perms::owner_write);
  const auto changeUnreadable = [] {
    test::faults::DropPermissionOverride();
    const auto failure = SaveSetting("a.ini", "New", "C", "3");
    std::_Exit(failure == "cannot read a.ini: Permission denied, so it is not saved over" ? 0 : 1);
  };
  EXPECT_EXIT(changeUnreadable(), testing::ExitedWithCode(0), "");
  fs::permissions("a.ini", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(test::ReadFile("a.ini"), kSettings);
}

TEST(Settings, AChangeStartsFromTheOriginalUntilTheTargetExists) {
  test::Sandbox sandbox;
  test::WriteFile("shipped.ini", kSettings);
  const auto addKey = [](std::string key) {
    return [key](IniFile& file) { file.SetValue("Kept", key, "x"); };
  };
  EXPECT_EQ(ChangeSettings(
                "own.ini", [](IniFile&) {}, "shipped.ini"),
            std::nullopt);
  EXPECT_FALSE(fs::exists("own.ini"));  // nothing changed, so nothing is written
  EXPECT_EQ(ChangeSettings("own.ini", addKey("C"), "shipped.ini"), std::nullopt);
  EXPECT_EQ(ChangeSettings("own.ini", addKey("D"), "shipped.ini"), std::nullopt);
  EXPECT_EQ(test::ReadFile("own.ini"), "[Kept]\nA=1\nB=2\nC=x\nD=x\n");
  EXPECT_EQ(test::ReadFile("shipped.ini"), kSettings);
  EXPECT_EQ(ChangeSettings("absent/own.ini", addKey("C")),
            "cannot lock absent/own.ini.lock: No such file or directory");
}

// Window layouts, tip flags and column widths are saved with no one waiting for the result.
TEST(Settings, AChangeInPassingSaysWhyItFailed) {
  test::Sandbox sandbox;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(
      ChangeSettingsInPassing("absent/a.ini", [](IniFile& file) { file.SetValue("A", "b", "1"); }));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cannot lock absent/a.ini.lock: No such file or directory\n");
}

// Each process reads, waits and writes: without the lock most of the keys would be lost.
TEST(Settings, ChangesSideBySideAreAllKept) {
  test::Sandbox sandbox;
  constexpr int kProcesses = 20;
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      const auto failure = ChangeSettings("a.ini", [i](IniFile& file) {
        usleep(2000);
        file.SetValue("Keys", "K" + std::to_string(i), "1");
      });
      std::_Exit(failure ? 1 : 0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(LoadSettings("a.ini")->Entries("Keys").size(), std::size_t{kProcesses});
  // The lock's file goes with its last holder: no empty file stays beside the settings.
  EXPECT_FALSE(std::filesystem::exists("a.ini.lock"));
}

TEST(Settings, NumbersStopAtTheLimitsHoweverTheyOverflow) {
  const std::string digits309(309, '9');
  const struct {
    std::string text;
    std::optional<std::int32_t> integer;
  } cases[] = {
      {" 42 px", 42},          {"-7.9", -7},
      {"1.5e3", 1500},         {"99999999999", 2147483647},
      {digits309, 2147483647}, {"1e400", 2147483647},
      {"-1e400", -2147483648}, {"-" + digits309, -2147483648},
      {"1e-400", 0},           {"inf", std::nullopt},
      {"", std::nullopt},      {"x1", std::nullopt},
  };
  for (const auto& each : cases) EXPECT_EQ(SettingInteger(each.text), each.integer) << each.text;
}

}  // namespace
}  // namespace kavolt::platform
