#include <gmock/gmock.h>

#include "wizard/dialog_app_wiz.h"
#include "wizard/pages/step_pages.h"

namespace kavolt::wizard {
namespace {

using platform::forms::Notification;
using testing::ElementsAre;

// The host of a page without windows: it keeps what the page asks of it.
struct RecordingHost : platform::forms::FormHost, WizardHost {
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view caption, std::string_view text,
                         std::span<const std::string_view>) override {
    asked.push_back(std::string(caption) + ": " + std::string(text));
    return std::nullopt;
  }
  void Close(int) override {}
  void Focus(int id) override { focus = id; }
  void Beep() override {}
  void SetNumberOfSteps(int count) override { steps = count; }

  std::vector<std::string> asked;
  int focus = 0;
  int steps = 0;
};

class Pages : public testing::Test {
 protected:
  Pages() {
    wizard.Start();
    pages = std::make_unique<StepPages>(wizard, *wizard.Steps());
  }

  // The page as the host shows it first.
  StepPage& Open(StepId id) {
    StepPage& page = *pages->Find(id);
    page.Attach(pages->FormOf(id), &host);
    page.OnInit();
    page.OnShow();
    return page;
  }
  platform::forms::Form& FormOf(StepId id) { return *pages->FormOf(id); }

  RecordingHost host;
  DialogAppWiz wizard{host};
  std::unique_ptr<StepPages> pages;
};

TEST_F(Pages, TheListPageEditsItsRowsAndWritesThemWhenLeft) {
  wizard.Values().language = Language::Scrivel;
  auto& page = static_cast<ListPage&>(Open(StepId::PageList));
  platform::forms::Form& form = FormOf(StepId::PageList);
  EXPECT_TRUE(form.Visible(ListPage::kScriptName));
  EXPECT_FALSE(form.Enabled(ListPage::kRemove));

  const auto add = [&](const char* caption, const char* id, const char* name) {
    form.SetText(ListPage::kCaption, caption);
    form.SetText(ListPage::kIdName, id);
    form.SetText(ListPage::kScriptName, name);
    page.OnCommand(ListPage::kAdd, Notification::Clicked);
  };
  add("Third Page", "IDD_THIRD", "");
  EXPECT_THAT(host.asked, ElementsAre("Add Tab Error: Script Name field is empty."));
  EXPECT_EQ(host.focus, ListPage::kScriptName);
  add("Third Page", "IDD_THIRD", "Third");
  EXPECT_EQ(host.focus, ListPage::kCaption);
  EXPECT_EQ(form.Text(ListPage::kIdName), "");
  EXPECT_EQ(form.Items(ListPage::kList).back(), "Third Page\tIDD_THIRD\tThird");

  form.SetText(ListPage::kCaption, "  padded  ");
  page.OnCommand(ListPage::kCaption, Notification::FocusLost);
  EXPECT_EQ(form.Text(ListPage::kCaption), "padded");

  form.Select(ListPage::kList, 0);
  page.OnCommand(ListPage::kList, Notification::SelectionChanged);
  EXPECT_FALSE(form.Enabled(ListPage::kUp));
  page.OnCommand(ListPage::kDown, Notification::Clicked);
  EXPECT_EQ(form.Selection(ListPage::kList), 1);
  EXPECT_TRUE(form.Enabled(ListPage::kUp));
  page.OnCommand(ListPage::kRemove, Notification::Clicked);
  EXPECT_EQ(form.Selection(ListPage::kList), -1);

  EXPECT_TRUE(page.OnLeave());
  EXPECT_EQ(wizard.Dictionary().Value("DDK_PAGE_COUNT"), "2");
  EXPECT_EQ(wizard.Dictionary().Value("DDK_PAGE_CAPTION_0"), "Second Page");
  EXPECT_EQ(wizard.Dictionary().Value("DDK_PAGE_SCRIPTNAME_1"), "Third");
}

TEST_F(Pages, StepsShowWhatTheEarlierAnswersAllow) {
  auto& type = Open(StepId::ProjectType);
  // A click moves the check within the group, as the window does.
  FormOf(StepId::ProjectType).SetChecked(ProjectTypePage::kEmpty, false);
  FormOf(StepId::ProjectType).SetChecked(ProjectTypePage::kWizard, true);
  type.OnCommand(ProjectTypePage::kWizard, Notification::Clicked);
  EXPECT_EQ(host.steps, 4);
  type.OnLeave();
  EXPECT_EQ(wizard.Values().projectType, ProjectType::Wizard);

  Open(StepId::Language);
  EXPECT_FALSE(FormOf(StepId::Language).Enabled(LanguagePage::kUseClasses));
  EXPECT_FALSE(FormOf(StepId::Language).IsChecked(LanguagePage::kUseClasses));

  Open(StepId::DialogInfo);
  const platform::forms::Form& info = FormOf(StepId::DialogInfo);
  EXPECT_EQ(info.Text(DialogInfoPage::kHint), "Press Next to add the wizard's steps");
  EXPECT_EQ(info.Text(DialogInfoPage::kScriptNameLabel), "Kavolt C Name");
  EXPECT_EQ(info.Text(DialogInfoPage::kIdName), "IDD_MYDIALOG");
}

// The binder tells of focus moving too; only a click is a button's or a radio button's action.
TEST_F(Pages, FocusMovingActsOnNothingButTheTrimOfAListsEdits) {
  wizard.Values().language = Language::Scrivel;
  for (const StepId id : {StepId::ProjectType, StepId::Language, StepId::DialogInfo,
                          StepId::TabList, StepId::PageList}) {
    StepPage& page = Open(id);
    host.steps = 0;
    platform::forms::Form& form = FormOf(id);
    const std::size_t rows = form.Items(ListPage::kList).size();
    const bool classes = form.Enabled(LanguagePage::kUseClasses);
    for (const auto& control : page.Template().controls) {
      for (const Notification focus : {Notification::FocusGained, Notification::FocusLost}) {
        page.OnCommand(control.id, focus);
      }
    }
    EXPECT_EQ(host.steps, 0) << static_cast<int>(id);
    EXPECT_TRUE(host.asked.empty()) << static_cast<int>(id);
    EXPECT_EQ(form.Items(ListPage::kList).size(), rows) << static_cast<int>(id);
    EXPECT_EQ(form.Enabled(LanguagePage::kUseClasses), classes) << static_cast<int>(id);
  }
}

}  // namespace
}  // namespace kavolt::wizard
