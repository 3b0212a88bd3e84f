#include "apps/wizardhost/window/host_window.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "platform/ini_file.h"
#include "platform/library.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/screenshots.h"
#include "project_fixture.h"
#include "support/scripted_messenger.h"
#include "wizard/pages/dialog_info_page.h"
#include "wizard/pages/language_page.h"
#include "wizard/pages/list_page.h"
#include "wizard/pages/project_type_page.h"

namespace kavolt::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The host's window over the built wizard library, with the project going into the sandbox.
class HostWindowTest : public testing::Test {
 protected:
  HostWindowTest()
      : run(platform::LibraryFolder() / "dlgwizard.so"),
        window(std::make_unique<wizardhost::HostWindow>(run, HostIncludeFolder())) {
    window->SetProject("Demo", QString::fromStdString(sandbox.Folder().string()));
    window->show();
    window->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(window.get()));
  }

  template <class Widget = QWidget>
  Widget* Find(const char* name) const {
    Widget* found = window->findChild<Widget*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // A control of the step shown.
  template <class Widget = QWidget>
  Widget* Control(int id) const {
    Widget* found = window->findChild<QStackedWidget*>()->currentWidget()->findChild<Widget*>(
        QString("c%1").arg(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
  }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void ClickControl(int id) { QTest::mouseClick(Control(id), Qt::LeftButton, {}, QPoint(5, 5)); }
  void Type(int id, const QString& text) {
    auto* edit = Control<QLineEdit>(id);
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  QString Current() const {
    return window->findChild<QStackedWidget*>()->currentWidget()->objectName();
  }
  bool Enabled(const char* button) const { return Find<QPushButton>(button)->isEnabled(); }
  void Screenshot(std::string_view name) { platform::ui::SaveScreenshot(*window, name); }

  Sandbox sandbox;
  wizardhost::HostRun run;
  std::unique_ptr<wizardhost::HostWindow> window;
};

TEST_F(HostWindowTest, OffersTheStepsOfEachProjectType) {
  struct Case {
    int radio;
    std::vector<std::string> pages;  // with Next from the host's page while it is offered
  };
  const Case cases[] = {
      {wizard::ProjectTypePage::kEmpty, {"hostPage", "step100"}},
      {wizard::ProjectTypePage::kSimple, {"hostPage", "step100", "step101", "step102"}},
      {wizard::ProjectTypePage::kTabbed, {"hostPage", "step100", "step101", "step102", "step103"}},
      {wizard::ProjectTypePage::kWizard, {"hostPage", "step100", "step101", "step102", "step104"}},
  };
  Screenshot("wizard-host-page");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    Click("next");
    ClickControl(c.radio);
    std::vector<std::string> visited = {"hostPage", Current().toStdString()};
    while (Enabled("next")) {
      Click("next");
      visited.push_back(Current().toStdString());
    }
    EXPECT_THAT(visited, ElementsAreArray(c.pages));
    EXPECT_TRUE(Find<QPushButton>("finish")->isVisible());
    // Back from a list returns to the dialog information, and on to the host's page.
    std::vector<std::string> back;
    while (Enabled("back")) {
      Click("back");
      back.push_back(Current().toStdString());
    }
    std::vector<std::string> expected(visited.rbegin() + 1, visited.rend());
    EXPECT_THAT(back, ElementsAreArray(expected));
  }
}

TEST_F(HostWindowTest, TheHeadingCountsTheStepsOfTheTypeChosen) {
  Click("next");
  auto* title = Find<QLabel>("stepTitle");
  EXPECT_EQ(title->text(), "Step 1 of 1");
  const std::pair<int, const char*> cases[] = {
      {1002, "Step 1 of 4"}, {1001, "Step 1 of 3"}, {1003, "Step 1 of 4"}, {1000, "Step 1 of 1"}};
  for (const auto& [radio, heading] : cases) {
    ClickControl(radio);
    EXPECT_EQ(title->text(), heading) << radio;
  }
}

TEST_F(HostWindowTest, ClassesAreOfferedOnlyForASimpleDialogInKavoltC) {
  Click("next");
  ClickControl(wizard::ProjectTypePage::kTabbed);
  Click("next");
  EXPECT_FALSE(Control<QCheckBox>(wizard::LanguagePage::kUseClasses)->isEnabled());
  EXPECT_FALSE(Control<QCheckBox>(wizard::LanguagePage::kUseClasses)->isChecked());
  Click("back");
  ClickControl(wizard::ProjectTypePage::kSimple);
  Click("next");
  EXPECT_TRUE(Control<QCheckBox>(wizard::LanguagePage::kUseClasses)->isEnabled());
  ClickControl(wizard::LanguagePage::kScrivel);
  EXPECT_FALSE(Control<QCheckBox>(wizard::LanguagePage::kUseClasses)->isEnabled());
  EXPECT_FALSE(Control<QRadioButton>(wizard::LanguagePage::kKavoltC)->isChecked());
  Screenshot("wizard-language");
  ClickControl(wizard::LanguagePage::kKavoltC);
  EXPECT_TRUE(Control<QCheckBox>(wizard::LanguagePage::kUseClasses)->isEnabled());
  ClickControl(wizard::LanguagePage::kScrivel);
  Click("next");
  EXPECT_EQ(Control<QWidget>(wizard::DialogInfoPage::kHint)->isVisible(),
            false);  // no rows for a simple dialog
  EXPECT_EQ(Control<QLabel>(wizard::DialogInfoPage::kScriptNameLabel)->text(), "Scrivel Name");
}

TEST_F(HostWindowTest, FinishOnTheFirstStepOfAnEmptyProjectTakesEveryDefault) {
  Click("next");
  Screenshot("wizard-project-type");
  Click("finish");
  EXPECT_EQ(Current(), "confirmationPage");
  const QString confirmation = Find<QPlainTextEdit>("confirmation")->toPlainText();
  EXPECT_TRUE(
      confirmation.startsWith("Resource Only DLL project\nAn Kavolt C file for handling events\n"))
      << confirmation.toStdString();
  Screenshot("wizard-confirmation");
  Click("create");
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_THAT(FilesIn("Demo"),
              ElementsAre("Demo.c", "Demo.clw", "Demo.h", "Demo.rc", "DemoRes.h", "Makefile"));
  ASSERT_EQ(Make("Demo").status, 0);
  const std::string resources = ResourcesOf("Demo/Release/Demo.dll");
  EXPECT_EQ(resources.find(" DIALOG "), std::string::npos);
  EXPECT_THAT(resources, HasSubstr("VERSIONINFO"));
  EXPECT_EQ(platform::IniFile::Load("Demo/Demo.clw")->Value("General Info", "ResourceCount"), "1");
}

TEST_F(HostWindowTest, TheTabListChecksItsRowsAndWritesThem) {
  ScriptedMessenger messenger;
  Click("next");
  ClickControl(wizard::ProjectTypePage::kTabbed);
  Click("next");
  ClickControl(wizard::LanguagePage::kScrivel);
  Click("next");
  Screenshot("wizard-dialog-information");
  Click("next");
  ASSERT_EQ(Current(), "step103");
  auto* list = Control<QTreeWidget>(wizard::ListPage::kList);
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->headerItem()->text(2), "Script Name");
  // The columns share the list's width at first, and a person can widen one whose texts are cut.
  const int share = list->contentsRect().width() / 3;
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(list->header()->sectionSize(column), share);
    EXPECT_EQ(list->header()->sectionResizeMode(column), QHeaderView::Interactive);
  }
  EXPECT_FALSE(Control(wizard::ListPage::kUp)->isEnabled());
  EXPECT_FALSE(Control(wizard::ListPage::kRemove)->isEnabled());

  // Each refusal puts the focus into the field that it names.
  Type(wizard::ListPage::kCaption, "First Tab");
  ClickControl(wizard::ListPage::kAdd);
  EXPECT_EQ(QApplication::focusWidget(), Control(wizard::ListPage::kCaption));
  Type(wizard::ListPage::kCaption, "Third Tab");
  Type(wizard::ListPage::kIdName, "IDD THIRD");
  ClickControl(wizard::ListPage::kAdd);
  EXPECT_EQ(QApplication::focusWidget(), Control(wizard::ListPage::kIdName));
  Type(wizard::ListPage::kIdName, "IDD_THIRD");
  Type(wizard::ListPage::kScriptName, "firsttab");
  ClickControl(wizard::ListPage::kAdd);
  EXPECT_EQ(QApplication::focusWidget(), Control(wizard::ListPage::kScriptName));
  ASSERT_EQ(messenger.asked.size(), 3u);
  EXPECT_EQ(messenger.asked[0].caption, "Add Tab Error");
  EXPECT_EQ(messenger.asked[0].text, "The specified Caption is already used.");
  EXPECT_EQ(messenger.asked[1].text, "The specified Resource ID is not a valid identifier.");
  EXPECT_EQ(messenger.asked[2].text, "The specified Script Name is already used.");
  EXPECT_EQ(list->topLevelItemCount(), 2);

  Type(wizard::ListPage::kScriptName, "  Third  ");
  Control(wizard::ListPage::kCaption)->setFocus();  // leaving the edit trims it
  ClickControl(wizard::ListPage::kAdd);
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(2)->text(2), "Third");
  EXPECT_EQ(Control<QLineEdit>(wizard::ListPage::kCaption)->text(), "");

  list->setCurrentItem(list->topLevelItem(2));
  EXPECT_TRUE(Control(wizard::ListPage::kUp)->isEnabled());
  EXPECT_FALSE(Control(wizard::ListPage::kDown)->isEnabled());
  ClickControl(wizard::ListPage::kUp);
  EXPECT_EQ(list->topLevelItem(1)->text(0), "Third Tab");
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
  list->setCurrentItem(list->topLevelItem(0));
  ClickControl(wizard::ListPage::kRemove);
  EXPECT_EQ(list->topLevelItemCount(), 2);
  Screenshot("wizard-tab-list-offscreen");

  Click("finish");
  Click("create");
  ASSERT_EQ(Make("Demo").status, 0);
  const std::string resources = ResourcesOf("Demo/Release/Demo.dll");
  EXPECT_THAT(resources, HasSubstr("3000, \"MyDialog.Tab.Third\""));
  EXPECT_THAT(resources, HasSubstr("3001, \"MyDialog.Tab.SecondTab\""));
  EXPECT_EQ(platform::IniFile::Load("Demo/Demo.clw")->Value("General Info", "ResourceCount"), "3");
}

TEST_F(HostWindowTest, KavoltCRowsWithoutScriptNamesDoNotClash) {
  ScriptedMessenger messenger;
  Click("next");
  ClickControl(wizard::ProjectTypePage::kWizard);
  Click("next");
  Click("next");
  Click("next");
  ASSERT_EQ(Current(), "step104");
  EXPECT_FALSE(Control(wizard::ListPage::kScriptName)->isVisible());
  for (const char* name : {"A", "B"}) {
    Type(wizard::ListPage::kCaption, QString("Page %1").arg(name));
    Type(wizard::ListPage::kIdName, QString("IDD_PAGE_%1").arg(name));
    ClickControl(wizard::ListPage::kAdd);
  }
  EXPECT_TRUE(messenger.asked.empty());
  EXPECT_EQ(Control<QTreeWidget>(wizard::ListPage::kList)->topLevelItemCount(), 4);
  Screenshot("wizard-page-list");
  Click("finish");
  Click("create");
  ASSERT_EQ(Make("Demo").status, 0);
  const std::string resources = ResourcesOf("Demo/Release/Demo.dll");
  EXPECT_THAT(resources, HasSubstr("3003 DIALOG"));
  EXPECT_THAT(resources, HasSubstr("\"MyDialog -TW\""));
  EXPECT_EQ(platform::IniFile::Load("Demo/Demo.clw")->Value("General Info", "Resource5"),
            "IDD_PAGE_B");
}

TEST_F(HostWindowTest, FinishRefusesBadFieldsAndTakenFolders) {
  ScriptedMessenger messenger;
  Click("next");
  ClickControl(wizard::ProjectTypePage::kSimple);
  Click("next");
  Click("next");
  Type(wizard::DialogInfoPage::kIdName, "IDD MAIN");
  Click("finish");
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_THAT(messenger.asked[0].text, HasSubstr("not a valid identifier"));
  EXPECT_EQ(Current(), "step102");

  // A window style would become the dialog's number.
  Type(wizard::DialogInfoPage::kIdName, "WS_CAPTION");
  Click("finish");
  ASSERT_EQ(messenger.asked.size(), 2u);
  EXPECT_THAT(messenger.asked[1].text, HasSubstr("WS_CAPTION is a name of the platform's"));
  EXPECT_EQ(Current(), "step102");

  Type(wizard::DialogInfoPage::kIdName, "IDD_MAIN");
  Type(wizard::DialogInfoPage::kCaption, "Say \"Hi\"");
  fs::create_directory("Demo");
  Click("finish");
  ASSERT_EQ(messenger.asked.size(), 3u);
  EXPECT_THAT(messenger.asked[2].text, HasSubstr("exists already"));
  fs::remove("Demo");

  Click("finish");
  fs::create_directory("Demo");  // taken between the confirmation and OK
  Click("create");
  ASSERT_EQ(messenger.asked.size(), 4u);
  EXPECT_THAT(messenger.asked[3].text, HasSubstr("exists already"));
  EXPECT_TRUE(FilesIn("Demo").empty());
  fs::remove("Demo");
  Click("create");
  ASSERT_EQ(Make("Demo").status, 0);
  EXPECT_THAT(ResourcesOf("Demo/Release/Demo.dll"), HasSubstr(R"(CAPTION "Say ""Hi""")"));
}

}  // namespace
}  // namespace kavolt::test

namespace kavolt::test {
namespace {

// Every project type in both languages, chosen by clicking through the steps of the library. An
// empty project has one step, so it keeps the language step's defaults.
TEST(HostWindow, EachTypeAndLanguageMakesAProjectThatBuilds) {
  struct Case {
    int type;  // the radio button of step 1
    int language;
    std::vector<std::string> sources;
    int dialogs;
    const char* mainString;  // in the string table, if any
  };
  const Case cases[] = {
      {1000, 1000, {"Demo.c", "Demo.h"}, 0, nullptr},
      {1001, 1000, {"Demo.c", "Demo.h"}, 1, nullptr},
      {1001, 1001, {"Demo.kgs"}, 1, "100, \"MyDialog\""},
      {1002, 1000, {"Demo.c"}, 3, "1000, \"MyDialog.Tab -I\""},
      {1002, 1001, {"Demo.kgs"}, 3, "3001, \"MyDialog.Tab.SecondTab\""},
      {1003, 1000, {"Demo.c"}, 3, "100, \"MyDialog -TW\""},
      {1003, 1001, {"Demo.kgs"}, 3, "3000, \"MyDialog.Page.FirstPage\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.language);
    Sandbox sandbox;
    wizardhost::HostRun run(platform::LibraryFolder() / "dlgwizard.so");
    wizardhost::HostWindow window(run, HostIncludeFolder());
    window.SetProject("Demo", QString::fromStdString(sandbox.Folder().string()));
    window.show();
    const auto click = [&](const char* name) {
      QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    const auto choose = [&](int id) {
      auto* pages = window.findChild<QStackedWidget*>();
      QTest::mouseClick(pages->currentWidget()->findChild<QWidget*>(QString("c%1").arg(id)),
                        Qt::LeftButton, {}, QPoint(5, 5));
    };
    click("next");
    choose(c.type);
    if (window.findChild<QPushButton*>("next")->isEnabled()) {
      click("next");
      choose(c.language);
    }
    click("finish");
    click("create");
    ASSERT_EQ(window.result(), QDialog::Accepted);

    std::vector<std::string> files = {"Demo.clw", "Demo.rc", "DemoRes.h", "Makefile"};
    files.insert(files.end(), c.sources.begin(), c.sources.end());
    std::ranges::sort(files);
    EXPECT_THAT(FilesIn("Demo"), ElementsAreArray(files));
    ASSERT_EQ(Make("Demo").status, 0);
    const std::string resources = ResourcesOf("Demo/Release/Demo.dll");
    int dialogs = 0;
    for (auto at = resources.find(" DIALOG "); at != std::string::npos;
         at = resources.find(" DIALOG ", at + 1)) {
      ++dialogs;
    }
    EXPECT_EQ(dialogs, c.dialogs);
    if (c.mainString) {
      EXPECT_THAT(resources, HasSubstr(c.mainString));
    }
  }
}

}  // namespace
}  // namespace kavolt::test
