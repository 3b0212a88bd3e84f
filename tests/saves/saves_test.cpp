// Every writer of a user's file, through its own entry, under a full disk, a kill in the middle of
// the write and a folder that refuses changes: the old file stays whole, the failure is reported
// in words, and what a killed save leaves behind goes with the next save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "apps/shell/dib/dib.h"
#include "apps/wizardhost/expansion/project.h"
#include "core/project/workspace.h"
#include "editor/doc/editor_app.h"
#include "patch/driver.h"
#include "patch/file_output.h"
#include "patch/patch_fixtures.h"
#include "platform/ini_file.h"
#include "support/faults.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Well beyond what the faults let through.
constexpr std::size_t kLargeText = 1 << 20;
constexpr std::size_t kLines = 20000;
constexpr char kFolder[] = "saved";

// A save that reports failure counts only when it says why: one that fails in silence is taken for
// one that claimed success.
bool Said(bool saved, std::string_view why) { return saved || why.empty(); }

struct Writer {
  std::vector<std::string> files;  // in the folder, there before the save and kept by a failed one
  std::function<void()> prepare;   // writes the old files, run in the folder
  std::function<bool()> save;      // true when the save reports success, run in the folder
  std::function<void()> check;     // after the successful save that ends the test
};

std::string Lines(char letter) {
  std::string text;
  for (std::size_t i = 0; i < kLines; ++i) text += std::string(40, letter) + "\r\n";
  return text;
}

// ---- the writers

Writer EditorDocument() {
  const auto document = std::make_shared<editor::EditorDocument>(editor::DocKind::Code, nullptr);
  return {{"doc.c", "doc.c.bak"},
          [=] {
            WriteFile("doc.c", "int old;\r\n");
            WriteFile("doc.c.bak", "int older;\r\n");
            ASSERT_TRUE(document->OpenDocument("doc.c"));
            document->Buffer().SetKeepBackup(true);
            document->Buffer().InsertTextWithUndo(nullptr, {0, 0}, Lines('a'), nullptr,
                                                  editor::Action::Typing);
          },
          [=] {
            const int lines = document->Buffer().GetLineCount();
            const bool saved = document->SaveDocument("doc.c");
            // The text in memory is kept for another try.
            const bool kept = document->IsModified() && document->Buffer().GetLineCount() == lines;
            return Said(saved, document->ErrorText()) || !kept;
          },
          [] {
            EXPECT_EQ(ReadFile("doc.c.bak"), "int old;\r\n");
            EXPECT_EQ(fs::file_size("doc.c"), kLines * 42 + 10);
          }};
}

Writer WorkspaceFile() {
  const auto workspace = std::make_shared<core::Workspace>();
  return {{"demo.kws"},
          [=] {
            WriteFile("demo.kws", "old workspace\n");
            core::WorkspaceElement& folder = workspace->AddFolder("Sources");
            for (int i = 0; i < 200; ++i) {
              workspace->AddFile(folder, fs::absolute("source" + std::to_string(i) + ".c"));
            }
          },
          [=] {
            try {
              workspace->Save("demo.kws");
              return true;
            } catch (const std::runtime_error& failure) {
              return Said(false, failure.what());
            }
          },
          [] {
            core::Workspace loaded;
            loaded.Load("demo.kws");
            ASSERT_EQ(loaded.Root().children.size(), 1u);
            EXPECT_EQ(loaded.Root().children.front().children.size(), 200u);
          }};
}

Writer Settings() {
  return {{"kavolt.ini"},
          [] { WriteFile("kavolt.ini", "[User]\nName=old\n"); },
          [] {
            platform::IniFile settings = *platform::IniFile::Load("kavolt.ini");
            settings.SetValue("Recent", "Files", std::string(4000, 'f'));
            return settings.Save("kavolt.ini");
          },
          [] {
            const auto settings = platform::IniFile::Load("kavolt.ini");
            ASSERT_TRUE(settings);
            EXPECT_EQ(settings->Value("User", "Name"), "old");
            EXPECT_EQ(settings->Value("Recent", "Files")->size(), 4000u);
          }};
}

Writer Bitmap() {
  const auto messenger = std::make_shared<test::ScriptedMessenger>();
  return {{"picture.bmp"},
          [] { WriteFile("picture.bmp", "old picture"); },
          [=] {
            shell::CKKDIB bitmap;
            if (!bitmap.Create(200, 200)) return true;
            const bool saved = bitmap.SaveToFile("picture.bmp");
            return Said(saved, messenger->asked.empty() ? "" : messenger->asked.back().text);
          },
          [] {
            shell::CKKDIB bitmap;
            EXPECT_TRUE(bitmap.LoadFromFile("picture.bmp"));
          }};
}

// Patched executables keep their permissions, read-only ones included.
Writer Executable() {
  return {{"app.exe"},
          [] {
            WriteFile("app.exe", "MZ old");
            fs::permissions("app.exe", fs::perms::owner_read | fs::perms::owner_exec);
          },
          [] {
            return patch::ReplaceExecutable("app.exe", std::string(kLargeText, 'x')) ==
                   patch::ReplaceOutcome::Done;
          },
          [] {
            EXPECT_EQ(fs::file_size("app.exe"), kLargeText);
            EXPECT_EQ(fs::status("app.exe").permissions(),
                      fs::perms::owner_read | fs::perms::owner_exec);
          }};
}

Writer ExecutableBackup() {
  return {{"app.exe"},
          [] { WriteFile("app.exe", std::string(kLargeText, 'p')); },
          [] {
            patch::test::RecordingReporter reporter;
            const bool saved = patch::MakeBackup("app.exe", reporter) != patch::Backup::Failed;
            return Said(saved, reporter.errors.empty() ? "" : reporter.errors.back()) ||
                   fs::exists("app.exe.BAK");
          },
          [] { EXPECT_EQ(ReadFile("app.exe.BAK"), ReadFile("app.exe")); }};
}

Writer GeneratedProject() {
  return {{"keep.txt"},
          [] { WriteFile("keep.txt", "another file of the folder"); },
          [] {
            wizardhost::Project project;
            project.name = "demo";
            project.files.push_back({"demo.rc", std::string(kLargeText, 'r')});
            const auto error = wizardhost::WriteProject(project, "demo", "include");
            return Said(!error, error.value_or("")) || fs::exists("demo");
          },
          [] { EXPECT_EQ(fs::file_size("demo/demo.rc"), kLargeText); }};
}

// Made afresh for each test, as each holds what it saves.
struct Row {
  const char* name;
  Writer (*make)();
  bool replacesItsFirstFile;  // rather than writing a file of another name beside it
};

const Row kWriters[] = {
    {"EditorDocument", EditorDocument, true},
    {"Workspace", WorkspaceFile, true},
    {"Settings", Settings, true},
    {"Bitmap", Bitmap, true},
    {"PatchedExecutable", Executable, true},
    {"ExecutableBackup", ExecutableBackup, false},
    {"GeneratedProject", GeneratedProject, false},
};

std::set<std::string> Entries() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

class Saves : public testing::TestWithParam<Row> {};

TEST_P(Saves, KeepTheOldFileWholeUnderEachFault) {
  const Writer writer = GetParam().make();
  test::Sandbox sandbox;
  fs::create_directory(kFolder);
  fs::current_path(kFolder);
  writer.prepare();
  const std::set<std::string> before = Entries();
  std::vector<fs::path> files(writer.files.begin(), writer.files.end());
  test::ExpectFaultsLeaveFilesWhole(".", files, writer.save);
  // What the killed save left is hidden, and the next save clears it away.
  for (const std::string& name : Entries()) {
    EXPECT_TRUE(before.contains(name) || name.starts_with(".")) << name;
  }
  ASSERT_TRUE(writer.save());
  std::set<std::string> after = Entries();
  for (const std::string& name : before) after.erase(name);
  for (const std::string& name : after) EXPECT_FALSE(name.starts_with(".")) << name;
  writer.check();
}

// Another user plants the file's name in a shared folder such as /tmp as a link to a file of the
// user's: the save is refused in words, and neither the file nor the link changes.
TEST_P(Saves, RefuseALinkThatAnotherUserPlantedInASharedFolder) {
  if (!GetParam().replacesItsFirstFile) GTEST_SKIP() << "it writes no file over its first";
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  constexpr uid_t kNobody = 65534;
  const Writer writer = GetParam().make();
  test::Sandbox sandbox;
  fs::create_directory(kFolder);
  chmod(kFolder, 01777);
  fs::current_path(kFolder);
  writer.prepare();
  const std::string& name = writer.files.front();
  fs::rename(name, "../victim");
  fs::create_symlink("../victim", name);
  ASSERT_EQ(lchown(name.c_str(), kNobody, kNobody), 0);
  const std::string victim = ReadFile("../victim");
  EXPECT_FALSE(writer.save());
  EXPECT_EQ(ReadFile("../victim"), victim);
  EXPECT_TRUE(fs::is_symlink(name));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, Saves, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
}  // namespace kavolt
