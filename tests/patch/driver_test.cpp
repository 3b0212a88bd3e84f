#include "patch/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "patch_fixtures.h"
#include "support/faults.h"
#include "support/sandbox.h"

namespace kavolt::patch {
namespace {

namespace fs = std::filesystem;
using kavolt::test::ReadFile;
using kavolt::test::Sandbox;
using kavolt::test::WriteFile;
using test::Ansi;
using test::RecordingReporter;
using test::Sha256;
using test::Shell;

std::string Executable(std::string_view signature) {
  std::string bytes = "MZ" + std::string(200, '\0');
  bytes[60] = 0x40;
  bytes.replace(0x40, signature.size(), signature);
  return bytes;
}

TEST(ProbeExecutable, TellsTheKindFromTheNewHeader) {
  const Sandbox sandbox;
  const std::pair<std::string, ExecutableKind> cases[] = {
      {Executable(std::string_view("PE\0\0", 4)), ExecutableKind::Pe},
      {Executable("NE"), ExecutableKind::Ne},
      {Executable("LE"), ExecutableKind::Le},
      {Executable("LX"), ExecutableKind::Lx},
      {Executable("PEXX"), ExecutableKind::Other},
      {"MZ", ExecutableKind::Other},
      // A header cut short by the end of the file, and one that lies beyond it.
      {Executable("NE").substr(0, 0x42), ExecutableKind::Ne},
      {Executable(std::string_view("PE\0\0", 4)).substr(0, 0x42), ExecutableKind::Other},
      {Executable("PE").replace(60, 4, "\xF0\xFF\xFF\x7F"), ExecutableKind::Other},
  };
  for (const auto& [bytes, kind] : cases) {
    WriteFile("probe.exe", bytes);
    EXPECT_EQ(ProbeExecutable("probe.exe"), kind) << bytes.substr(0x40, 4);
  }
  EXPECT_EQ(ProbeExecutable("absent.exe"), ExecutableKind::Unopenable);
  std::filesystem::create_directory("folder.exe");
  EXPECT_EQ(ProbeExecutable("folder.exe"), ExecutableKind::Unopenable);
}

class Progress : public PatchProgress {
 public:
  void BeginModule(const fs::path& module, std::size_t lines) override {
    modules.push_back(module.filename().string());
    total += lines;
  }
  void Line(std::size_t, const std::string&, const std::string&) override { ++seen; }

  std::vector<std::string> modules;
  std::size_t total = 0;
  std::size_t seen = 0;
};

class DriverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TOOL("i686-w64-mingw32-gcc");
    // A program and a library of its own beside it, which the program names in another case.
    test::BuildPe(test::FixtureScript(), "unused.exe");
    WriteFile("helper.c", "int helper(void) { return 1; }\n");
    Shell("i686-w64-mingw32-gcc -shared -s -o Helper.DLL helper.c fixture.o");
    WriteFile("app.c", "int helper(void);\nint main(void) { return helper(); }\n");
    Shell("i686-w64-mingw32-gcc -s app.c fixture.o Helper.DLL -o app.exe");
    fs::rename("Helper.DLL", "helper.dll");
    pack_ = TranslationList::Parse(Ansi(":app.exe\n#&Open@#打开(&O)\n"), reporter_);
  }

  bool Marked(const std::string& file) {
    return ReadFile(file).find(std::string("MWKAVRC\0", 8)) != std::string::npos;
  }

  Sandbox sandbox_;
  RecordingReporter reporter_;
  TranslationList pack_;
};

TEST_F(DriverFixture, PatchesTheProgramAndItsLibraryOnceWithOneBackup) {
  ASSERT_TRUE(fs::exists("app.exe") && fs::exists("helper.dll"));
  const std::string original = ReadFile("app.exe");
  fs::permissions("app.exe", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const auto modules = BuildModuleList("app.exe", reporter_);
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[1].filename(), "helper.dll");
  Progress progress;
  ASSERT_TRUE(RunPatch("app.exe", pe::SaveType::Chinese, pack_, {}, reporter_, &progress));
  EXPECT_EQ(reporter_.warnings, std::vector<std::string>{"汉化已经完成！"});
  EXPECT_EQ(progress.modules, (std::vector<std::string>{"app.exe", "helper.dll"}));
  EXPECT_EQ(progress.seen, progress.total);
  EXPECT_TRUE(Marked("app.exe") && Marked("helper.dll"));
  EXPECT_EQ(ReadFile("app.exe.BAK"), original);
  EXPECT_EQ(fs::status("app.exe.BAK").permissions(), fs::status("app.exe").permissions());
  EXPECT_EQ(fs::status("app.exe.BAK").permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_FALSE(fs::exists("helper.dll.BAK"));
  // A second run keeps the first backup.
  ASSERT_TRUE(RunPatch("app.exe", pe::SaveType::ChineseBeside, pack_, {}, reporter_, nullptr));
  EXPECT_EQ(ReadFile("app.exe.BAK"), original);
}

// A run in which no file may grow beyond a few pages, as on a full disk.
bool RunOnAFullDisk(const TranslationList& pack, Reporter& reporter) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool ran = RunPatch("app.exe", pe::SaveType::Chinese, pack, {}, reporter, nullptr);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  return ran;
}

TEST_F(DriverFixture, AFailedBackupStopsTheRun) {
  const std::string sum = Sha256("app.exe");
  const std::string library = Sha256("helper.dll");
  EXPECT_FALSE(RunOnAFullDisk(pack_, reporter_));
  ASSERT_EQ(reporter_.errors.size(), 1u);
  EXPECT_NE(reporter_.errors[0].find("app.exe.BAK"), std::string::npos);
  EXPECT_TRUE(reporter_.warnings.empty());
  EXPECT_FALSE(fs::exists("app.exe.BAK"));
  EXPECT_EQ(Sha256("app.exe"), sum);
  EXPECT_EQ(Sha256("helper.dll"), library);
}

// Each module is tried, and a run in which any could not be saved does not say it is complete.
TEST_F(DriverFixture, AModuleThatCannotBeSavedFailsTheRun) {
  WriteFile("app.exe.BAK", "kept");
  const std::string sum = Sha256("app.exe");
  EXPECT_FALSE(RunOnAFullDisk(pack_, reporter_));
  ASSERT_EQ(reporter_.errors.size(), 3u);
  EXPECT_THAT(std::vector(reporter_.errors.begin(), reporter_.errors.begin() + 2),
              testing::Each("保存文件失败！\n请检查磁盘空间后再试！"));
  EXPECT_EQ(reporter_.errors.back(), "app.exe\n汉化没有进行，没有文件被修改！");
  EXPECT_TRUE(reporter_.warnings.empty());
  EXPECT_EQ(Sha256("app.exe"), sum);
  EXPECT_EQ(ReadFile("app.exe.BAK"), "kept");
}

// A run that patches nothing says so, makes no backup and announces no completion.
TEST_F(DriverFixture, ARunThatChangesNothingFailsWithoutABackup) {
  WriteFile("text.exe", "not a program\n");
  WriteFile("cut.exe", ReadFile("app.exe").substr(0, 300));
  const std::pair<const char*, const char*> cases[] = {
      {"text.exe", "\n不是标准的可执行文件！"},
      {"cut.exe", "\n不是标准的PE格式可执行文件！"},
  };
  for (const auto& [name, why] : cases) {
    RecordingReporter reporter;
    const std::string before = ReadFile(name);
    EXPECT_FALSE(RunPatch(name, pe::SaveType::Chinese, pack_, {}, reporter, nullptr)) << name;
    EXPECT_EQ(reporter.errors,
              (std::vector<std::string>{name + std::string(why),
                                        name + std::string("\n汉化没有进行，没有文件被修改！")}));
    EXPECT_TRUE(reporter.warnings.empty()) << name;
    EXPECT_FALSE(fs::exists(name + std::string(".BAK"))) << name;
    EXPECT_EQ(ReadFile(name), before);
  }
}

// Each cause of a run that cannot begin or save has its own words. Run in a child that has
// given up root's way through permissions.
TEST_F(DriverFixture, NamesWhyTheFolderOrTheFileRefuses) {
  const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const struct {
    const char* cause;
    bool backupExists;
    const char* path;  // made unwritable, or unreadable
    fs::perms removed;
    const char* said;
  } cases[] = {
      {"a read-only folder", false, ".", write,
       "无法建立备份文件：\napp.exe.BAK\n该文件夹不允许写入，汉化没有进行！"},
      {"an unreadable file", false, "app.exe", fs::perms::all, "打开文件（读）：\napp.exe\n失败！"},
      {"no room for a draft", true, ".", write, "无法打开临时文件保存数据！"},
  };
  for (const auto& row : cases) {
    if (row.backupExists) WriteFile("app.exe.BAK", "kept");
    const fs::perms permissions = fs::status(row.path).permissions();
    fs::permissions(row.path, row.removed, fs::perm_options::remove);
    const auto run = [&] {
      kavolt::test::faults::DropPermissionOverride();
      RecordingReporter reporter;
      const bool ran = RunPatch("app.exe", pe::SaveType::Chinese, pack_, {}, reporter, nullptr);
      for (const std::string& error : reporter.errors) std::fprintf(stderr, "%s\n", error.c_str());
      const bool said = !reporter.errors.empty() && reporter.errors.front() == row.said;
      std::_Exit(!ran && said && reporter.warnings.empty() ? EXIT_SUCCESS : EXIT_FAILURE);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(EXIT_SUCCESS), "") << row.cause;
    fs::permissions(row.path, permissions);
    EXPECT_EQ(fs::exists("app.exe.BAK"), row.backupExists) << row.cause;
    fs::remove("app.exe.BAK");
  }
}

TEST_F(DriverFixture, RefusesAnEmptyFontBeforeAnything) {
  PatchSetup setup;
  setup.fontName.clear();
  EXPECT_FALSE(RunPatch("app.exe", pe::SaveType::Chinese, pack_, setup, reporter_, nullptr));
  EXPECT_EQ(reporter_.errors, std::vector<std::string>{"请首先输入字体名称！"});
  EXPECT_FALSE(fs::exists("app.exe.BAK"));
}

}  // namespace
}  // namespace kavolt::patch
