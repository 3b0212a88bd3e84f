#include "editor/dialogs/find_in_files_dialog.h"

#include <gtest/gtest.h>

#include "abi/run_control.h"
#include "editor/find/find_in_files.h"
#include "silent_host.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;

class FindInFilesDialogTest : public testing::Test {
 protected:
  FindInFilesContext Context(std::string selected) {
    return {.loadSettings = [this] { return settings; },
            .changeSettings = [this](const platform::SettingsChange& change) { change(settings); },
            .selectedWord = std::move(selected),
            .findBoxText = {},
            .defaultFolder = "/data/user/",
            .chooseFolder = {}};
  }
  // A dialog over the settings so far, on its own form and host.
  struct Run {
    Run(FindInFilesContext context) : presenter(std::move(context)) {
      presenter.Attach(&form, &host);
      presenter.OnInit();
    }
    forms::Form form;
    test::SilentHost host;
    FindInFilesPresenter presenter;
  };
  platform::IniFile settings;
};

TEST_F(FindInFilesDialogTest, StartsInTheDefaultFolderAndRemembersTheSearchWithoutATrailingSlash) {
  Run first(Context("  word "));
  EXPECT_EQ(first.form.Text(kFindInFilesText), "word");
  EXPECT_EQ(first.form.Text(kFindInFilesFolder), "/data/user");
  EXPECT_EQ(first.form.Items(kFindInFilesFolder), std::vector<std::string>{"/data/user"});
  first.form.SetText(kFindInFilesFolder, "/src/");
  first.form.SetText(kFindInFilesTypes, "*.c;");
  first.form.SetChecked(kFindInFilesSubfolders, true);
  first.form.SetChecked(kFindInFilesMatchCase, true);
  first.presenter.OnCommand(kFindInFilesFind, forms::Notification::Clicked);
  ASSERT_EQ(first.host.closed, forms::kOk);
  ASSERT_TRUE(first.presenter.Request());
  EXPECT_EQ(first.presenter.Request()->folder, fs::path("/src"));
  EXPECT_EQ(first.presenter.Request()->patterns, "*.c;");
  EXPECT_EQ(first.presenter.Request()->flags, kSearchSubfolders | abi::kSearchMatchCase);

  // Without a word at the caret, the last text searched for.
  Run second(Context(""));
  EXPECT_EQ(second.form.Text(kFindInFilesText), "word");
  EXPECT_EQ(second.form.Text(kFindInFilesFolder), "/src");
  EXPECT_EQ(second.form.Text(kFindInFilesTypes), "*.c;");
  EXPECT_TRUE(second.form.IsChecked(kFindInFilesSubfolders));
  EXPECT_FALSE(second.form.IsChecked(kFindInFilesWholeWord));

  // Nothing to find: the dialog stays.
  second.form.SetText(kFindInFilesText, "  ");
  second.presenter.OnCommand(kFindInFilesFind, forms::Notification::Clicked);
  EXPECT_FALSE(second.host.closed);
  EXPECT_FALSE(second.presenter.Request());
}

}  // namespace
}  // namespace kavolt::editor
