#include "fit/pages/save_dialogs.h"

#include <gtest/gtest.h>

#include "fit/engine/library/definition.h"
#include "fit/pages/category_name_dialog.h"

namespace kavolt::fit {
namespace {

using platform::forms::Form;
using platform::forms::FormHost;
using platform::forms::Notification;

// Keeps what the dialog asks of its window.
struct FakeHost : FormHost {
  std::optional<int> closed;
  std::vector<std::string> messages;
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view, std::string_view text,
                         std::span<const std::string_view>) override {
    messages.emplace_back(text);
    return std::nullopt;
  }
  void Close(int result) override { closed = result; }
  void Focus(int) override {}
  void Beep() override {}
};

struct Running {
  Form form;
  FakeHost host;
  explicit Running(platform::forms::Presenter& presenter) {
    presenter.Attach(&form, &host);
    presenter.OnInit();
  }
};

TEST(FileExistsDialog, AnswersKeepOverwriteOrTheWholeNewPath) {
  FitFuncDef function;
  function.path = "/data/FitFunc/user1";

  FileExistsDialog cancelled(function);
  Running first(cancelled);
  EXPECT_EQ(first.form.Text(kNewPathEdit), "/data/FitFunc/user1");
  cancelled.OnCommand(platform::forms::kCancel, Notification::Clicked);  // Escape
  EXPECT_EQ(first.host.closed, static_cast<int>(ExistingFile::KeepUnsaved));

  FileExistsDialog unchanged(function);
  Running second(unchanged);
  unchanged.OnCommand(kExistsSave, Notification::Clicked);
  EXPECT_EQ(second.host.closed, static_cast<int>(ExistingFile::Overwrite));

  const std::string longPath = "/data/" + std::string(300, 'p');
  FileExistsDialog renamed(function);
  Running third(renamed);
  third.form.SetText(kNewPathEdit, longPath);
  renamed.OnCommand(kExistsSave, Notification::Clicked);
  EXPECT_EQ(third.host.closed, static_cast<int>(ExistingFile::NewPath));
  EXPECT_EQ(function.path, longPath);
  EXPECT_TRUE(function.isModified);
}

TEST(CategoryNameDialog, RefusesTheReservedWordAndTakenNamesButNotAnEmptyOne) {
  CategoryNameDialog dialog("Peaks", {"Peaks", "Basic"});
  Running running(dialog);
  EXPECT_EQ(running.form.Text(kCategoryNameEdit), "Peaks");
  // A name that the settings file cannot hold as a key and a section is refused in words too.
  for (const char* refused : {"Peaks", "CATEGORY", "basic", "Peaks]", "a=b", " Peaks"}) {
    running.form.SetText(kCategoryNameEdit, refused);
    dialog.OnCommand(platform::forms::kOk, Notification::Clicked);
    EXPECT_FALSE(running.host.closed.has_value()) << refused;
  }
  EXPECT_EQ(running.host.messages,
            (std::vector<std::string>{kCategoryNameTaken, kInvalidCategoryName, kCategoryNameTaken,
                                      kCategoryNameUnfit, kCategoryNameUnfit, kCategoryNameUnfit}));
  running.form.SetText(kCategoryNameEdit, "");
  dialog.OnCommand(platform::forms::kOk, Notification::Clicked);
  EXPECT_EQ(running.host.closed, platform::forms::kOk);
  EXPECT_EQ(dialog.Name(), "");
}

}  // namespace
}  // namespace kavolt::fit
