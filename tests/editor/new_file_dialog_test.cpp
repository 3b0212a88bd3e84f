#include "editor/dialogs/new_file_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "editor/doc/editor_app.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;

class AnsweringHost : public forms::FormHost {
 public:
  explicit AnsweringHost(std::vector<std::optional<int>> answers) : answers_(std::move(answers)) {}
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view, std::string_view text,
                         std::span<const std::string_view>) override {
    asked.emplace_back(text);
    if (answers_.empty()) return std::nullopt;
    const auto answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
  }
  void Close(int result) override { closed = result; }
  void Focus(int) override {}
  void Beep() override {}
  std::vector<std::string> asked;
  std::optional<int> closed;

 private:
  std::vector<std::optional<int>> answers_;
};

struct Dialog {
  Dialog(const fs::path& templates, std::vector<std::optional<int>> answers, bool workspace = false)
      : host(std::move(answers)),
        presenter(
            {.templateFolder = templates,
             .defaultFolder = fs::current_path(),
             .workspace = workspace,
             .loadSettings = [this] { return settings; },
             .changeSettings = [this](const platform::SettingsChange& change) { change(settings); },
             .chooseFolder = {}}) {
    presenter.Attach(&form, &host);
    presenter.OnInit();
  }
  void Confirm(std::string_view name, const fs::path& folder) {
    form.SetText(kFileNameEdit, name);
    form.SetText(kFolderEdit, folder.string());
    presenter.OnCommand(forms::kOk, forms::Notification::Clicked);
  }
  platform::IniFile settings;
  forms::Form form;
  AnsweringHost host;
  NewFilePresenter presenter;
};

TEST(NewFileDialog, StartsFromAReadOnlyTemplateWithoutTouchingIt) {
  test::Sandbox sandbox;
  test::WriteFile("templates/new.c", "// a new source\r\nint main(void);\r\n");
  ASSERT_EQ(chmod("templates/new.c", 0444), 0);
  Dialog dialog(sandbox.Folder() / "templates", {0});  // Create the folder
  EXPECT_TRUE(dialog.form.Enabled(kFromTemplateBox));
  dialog.Confirm("demo.old", sandbox.Folder() / "src");
  ASSERT_EQ(dialog.host.closed, forms::kOk);
  const NewFileChoice& choice = dialog.presenter.Choice();
  EXPECT_EQ(choice.path, sandbox.Folder() / "src" / "demo.c");
  ASSERT_TRUE(choice.templateFile);

  EditorApp app;
  EditorDocument* document = app.NewFileAt(choice.kind, choice.path, choice.templateFile);
  ASSERT_NE(document, nullptr);
  EXPECT_FALSE(document->Buffer().IsReadOnly());
  EXPECT_EQ(test::ReadFile(choice.path), "// a new source\r\nint main(void);\r\n");
  EXPECT_EQ(fs::status("templates/new.c").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The shipped templates are the ones of the build's data folder, which installs as it stands.
TEST(NewFileDialog, TheKavoltCKindsStartFromTheShippedTemplates) {
  test::Sandbox sandbox;
  struct Case {
    int listIndex;
    const char* file;  // made from the template, or null when the kind has none
  };
  const Case cases[] = {{0, nullptr}, {1, "one.c"}, {2, "one.h"},
                        {3, nullptr}, {4, nullptr}, {5, "one.kch"}};
  EditorApp app;
  for (const Case& item : cases) {
    Dialog dialog(ShippedTemplateFolder(), {});
    dialog.form.Select(kTypeList, item.listIndex);
    dialog.presenter.OnCommand(kTypeList, forms::Notification::SelectionChanged);
    ASSERT_EQ(dialog.form.Enabled(kFromTemplateBox), item.file != nullptr) << item.listIndex;
    if (item.file == nullptr) continue;
    dialog.Confirm("one", sandbox.Folder());
    ASSERT_EQ(dialog.host.closed, forms::kOk) << item.file;
    const NewFileChoice& choice = dialog.presenter.Choice();
    ASSERT_TRUE(choice.templateFile) << item.file;
    if (choice.kind == DocKind::HostCode) {
      // Host code is saved by handing it to the application, and here there is none.
      EXPECT_EQ(app.NewFileAt(choice.kind, choice.path, choice.templateFile), nullptr);
      EXPECT_FALSE(std::filesystem::exists(item.file));
      continue;
    }
    ASSERT_NE(app.NewFileAt(choice.kind, choice.path, choice.templateFile), nullptr);
    const std::string made = test::ReadFile(item.file);
    EXPECT_EQ(made, test::ReadFile(*choice.templateFile)) << item.file;
    EXPECT_THAT(made, ::testing::StartsWith("// ")) << item.file;
    EXPECT_THAT(made, ::testing::HasSubstr("\r\n\r\n")) << item.file;  // lines, not LF bytes
  }
}

TEST(NewFileDialog, RefusesBadNamesAndOffersAnExistingFile) {
  test::Sandbox sandbox;
  test::WriteFile("there.c", "x\r\n");
  {
    Dialog dialog(sandbox.Folder(), {});
    for (const char* name : {"", "  ", ".hidden"}) {
      dialog.Confirm(name, sandbox.Folder());
      EXPECT_FALSE(dialog.host.closed) << name;
    }
    EXPECT_EQ(dialog.host.asked.size(), 3u);
    EXPECT_FALSE(dialog.form.Enabled(kFromTemplateBox));  // no template file here
  }
  Dialog dialog(sandbox.Folder(), {1, 0});  // No, then Yes
  dialog.Confirm("there", sandbox.Folder());
  EXPECT_FALSE(dialog.host.closed);
  dialog.Confirm("there", sandbox.Folder());
  EXPECT_EQ(dialog.host.closed, kOpenedExisting);
  EXPECT_EQ(dialog.presenter.Choice().path, sandbox.Folder() / "there.c");
}

TEST(NewFileDialog, AddsASourceOrHostCodeToTheWorkspaceAsTheBoxWasLastLeft) {
  test::Sandbox sandbox;
  constexpr int kSource = 1, kHeader = 2, kScript = 4, kHostCode = 5;  // rows of the type list
  {
    Dialog none(sandbox.Folder(), {});  // without a workspace the box stays off
    EXPECT_FALSE(none.form.Enabled(kAddToWorkspaceBox));
  }
  Dialog first(sandbox.Folder(), {}, true);
  for (const auto& [row, enabled] : {std::pair{kSource, true}, std::pair{kHeader, false},
                                     std::pair{kScript, false}, std::pair{kHostCode, true}}) {
    first.form.Select(kTypeList, row);
    first.presenter.OnCommand(kTypeList, forms::Notification::SelectionChanged);
    EXPECT_EQ(first.form.Enabled(kAddToWorkspaceBox), enabled) << row;
  }
  first.form.SetChecked(kAddToWorkspaceBox, true);
  first.Confirm("one", sandbox.Folder());
  EXPECT_TRUE(first.presenter.Choice().addToWorkspace);

  // The next dialog starts checked; a header never joins, whatever the box says.
  Dialog second(sandbox.Folder(), {}, true);
  EXPECT_TRUE(second.form.IsChecked(kAddToWorkspaceBox));
  second.form.Select(kTypeList, kHeader);
  second.presenter.OnCommand(kTypeList, forms::Notification::SelectionChanged);
  second.Confirm("two", sandbox.Folder());
  ASSERT_EQ(second.host.closed, forms::kOk);
  EXPECT_FALSE(second.presenter.Choice().addToWorkspace);
  second.form.SetChecked(kAddToWorkspaceBox, false);
  second.Confirm("three", sandbox.Folder());
  Dialog third(sandbox.Folder(), {}, true);
  EXPECT_FALSE(third.form.IsChecked(kAddToWorkspaceBox));
}

}  // namespace
}  // namespace kavolt::editor
