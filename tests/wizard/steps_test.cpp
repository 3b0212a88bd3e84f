#include <gmock/gmock.h>

#include "wizard/dialog_app_wiz.h"
#include "wizard/field_checks.h"

namespace kavolt::wizard {
namespace {

using testing::ElementsAre;
using testing::Optional;

struct StepCounter : WizardHost {
  void SetNumberOfSteps(int steps) override { this->steps = steps; }
  int steps = 0;
};

class Run : public testing::Test {
 protected:
  Run() { wizard.Start(); }

  void Choose(ProjectType type, Language language = Language::KavoltC, bool classes = false) {
    wizard.Steps()->projectType.Leave(type, wizard.Values());
    wizard.Steps()->language.Leave({language, classes}, wizard.Values());
  }
  std::string Key(std::string_view key) const { return wizard.Dictionary().Value(key, "<absent>"); }

  StepCounter host;
  DialogAppWiz wizard{host};
};

TEST_F(Run, StartsWithTheDefaultsOfEveryStep) {
  EXPECT_EQ(host.steps, 1);
  const std::pair<const char*, const char*> expected[] = {
      {"HELP", "0"},
      {"PROJTYPE_DLL", "1"},
      {"DDK_PROJECT_EMPTY", "1"},
      {"DDK_PROGLANG_KAVOLTC", "1"},
      {"DDK_PROGLANG_USE_CLASSES", "1"},
      {"DDK_DLG_CAPTION", "My Dialog"},
      {"DDK_DLG_IDNAME", "IDD_MYDIALOG"},
      {"DDK_DLG_SCRIPTNAME", "MyDialog"},
      {"DDK_RESOURCE_COUNT", "3"},  // the page list is made last
      {"DDK_RESOURCE_N_1", "3"},
      {"DDK_TAB_COUNT", "2"},
      {"DDK_TAB_IDNAME_1", "IDD_SECONDTAB"},
      {"DDK_TAB_IDVAL_1", "3001"},
      {"DDK_PAGE_SCRIPTNAME_0", "FirstPage"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(Key(key), value) << key;
}

TEST_F(Run, AnotherRunForgetsTheAnswersOfTheLastOne) {
  Choose(ProjectType::Wizard, Language::Scrivel);
  wizard.Dictionary().Set("DDK_PAGE_CAPTION_7", "left over");
  wizard.End();
  wizard.Start();
  EXPECT_EQ(wizard.Values().projectType, ProjectType::Empty);
  EXPECT_EQ(wizard.Values().language, Language::KavoltC);
  EXPECT_FALSE(wizard.Dictionary().Has("DDK_PROGLANG_SCRIVEL"));
  EXPECT_FALSE(wizard.Dictionary().Has("DDK_PAGE_CAPTION_7"));
  EXPECT_EQ(wizard.Steps()->projectType.Initial(), ProjectType::Empty);
}

TEST_F(Run, StepsFollowTheProjectType) {
  struct Case {
    ProjectType type;
    int steps;
    std::vector<StepId> forward;   // Next from the host's first page, as far as the steps go
    std::vector<StepId> backward;  // then Back, to the host's first page and beyond
  };
  using enum StepId;
  const Case cases[] = {
      {ProjectType::Empty, 1, {ProjectType}, {None, None}},
      {ProjectType::Simple,
       3,
       {ProjectType, Language, DialogInfo, DialogInfo},
       {Language, ProjectType, None}},
      {ProjectType::Tabbed,
       4,
       {ProjectType, Language, DialogInfo, TabList},
       {DialogInfo, Language, ProjectType, None}},
      {ProjectType::Wizard,
       4,
       {ProjectType, Language, DialogInfo, PageList},
       {DialogInfo, Language, ProjectType, None}},
  };
  for (const Case& c : cases) {
    wizard.Start();
    wizard.ShowProjectType(c.type);
    EXPECT_EQ(host.steps, c.steps);
    wizard.Values().projectType = c.type;
    for (StepId expected : c.forward) EXPECT_EQ(wizard.NextStep(), expected);
    for (StepId expected : c.backward) EXPECT_EQ(wizard.PreviousStep(), expected);
  }
}

TEST_F(Run, StepsWriteWhatTheyAreLeftWith) {
  Choose(ProjectType::Simple, Language::Scrivel);
  EXPECT_EQ(Key("DDK_PROJECT_SIMPLE"), "1");
  EXPECT_FALSE(wizard.Dictionary().Has("DDK_PROJECT_EMPTY"));
  EXPECT_EQ(Key("DDK_PROGLANG_SCRIVEL"), "1");
  EXPECT_FALSE(wizard.Dictionary().Has("DDK_PROGLANG_KAVOLTC"));
  EXPECT_FALSE(wizard.Dictionary().Has("DDK_PROGLANG_USE_CLASSES"));
  EXPECT_EQ(wizard.Steps()->language.Initial().language, Language::Scrivel);

  wizard.Steps()->dialogInfo.Leave({"Caption \"quoted\"", "IDD_X", " My\tDlg Name "});
  EXPECT_EQ(Key("DDK_DLG_SCRIPTNAME"), "MyDlgName");
  EXPECT_EQ(Key("DDK_DLG_CAPTION"), "Caption \"quoted\"");

  EXPECT_FALSE(LanguageStep::OffersClasses(ProjectType::Tabbed, Language::KavoltC));
  EXPECT_FALSE(LanguageStep::OffersClasses(ProjectType::Simple, Language::Scrivel));
  EXPECT_TRUE(LanguageStep::OffersClasses(ProjectType::Simple, Language::KavoltC));
  EXPECT_THAT(DialogInfoStep::HintOf(ProjectType::Wizard), Optional(StringId::PagesHint));
  EXPECT_EQ(DialogInfoStep::HintOf(ProjectType::Simple), std::nullopt);
}

TEST(ListStep, ChecksAnAddInTheOrderOfTheFields) {
  const std::vector<ListRow> rows = {{"First Tab", "IDD_FIRSTTAB", "FirstTab"},
                                     {"Second Tab", "IDD_SECONDTAB", ""}};
  struct Case {
    ListRow row;
    Language language;
    std::optional<StringId> refusal;
    ListField field = ListField::Caption;
  };
  using enum StringId;
  using enum ListField;
  const Case cases[] = {
      {{"first tab", "IDD_A", "A"}, Language::Scrivel, std::nullopt},  // captions keep their case
      {{"", "IDD_A", "A"}, Language::Scrivel, CaptionEmpty, Caption},
      {{"First Tab", "IDD_A", "A"}, Language::Scrivel, CaptionUsed, Caption},
      {{"Say \"Hi\"", "IDD_A", "A"}, Language::Scrivel, std::nullopt},
      {{"Grüße", "IDD_A", "A"}, Language::Scrivel, std::nullopt},
      {{"日本", "IDD_A", "A"}, Language::Scrivel, CaptionOutsideCodePage, Caption},
      {{"New", "", "A"}, Language::Scrivel, IdEmpty, IdName},
      {{"New", "IDD_FIRSTTAB", "A"}, Language::Scrivel, IdUsed, IdName},
      {{"New", "idd_firsttab", "A"}, Language::Scrivel, std::nullopt},
      {{"New", "IDD A", "A"}, Language::Scrivel, IdNotAName, IdName},
      {{"New", "IDD\"A", "A"}, Language::Scrivel, IdNotAName, IdName},
      {{"New", "IDD_Ä", "A"}, Language::Scrivel, IdNotAName, IdName},
      {{"New", "3TAB", "A"}, Language::Scrivel, IdNotAName, IdName},
      {{"New", "begin", "A"}, Language::Scrivel, IdNotAName, IdName},
      {{"New", "int", "A"}, Language::Scrivel, IdNotAName, IdName},
      {{"New", "IDOK", "A"}, Language::Scrivel, IdNotAName, IdName},
      {{"New", "IDD_A", ""}, Language::Scrivel, ScriptNameEmpty, ScriptName},
      {{"New", "IDD_A", "firsttab"}, Language::Scrivel, ScriptNameUsed, ScriptName},
      // With Kavolt C the name is hidden and empty, and meets the other empty name without a clash.
      {{"New", "IDD_A", ""}, Language::KavoltC, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto refusal = ListStep::CheckAdd(rows, c.row, c.language);
    ASSERT_EQ(refusal.has_value(), c.refusal.has_value()) << c.row.caption << " " << c.row.idName;
    if (!refusal) continue;
    EXPECT_EQ(refusal->message, *c.refusal) << c.row.idName;
    EXPECT_EQ(refusal->field, c.field) << c.row.idName;
  }
}

// A row's script name loses every blank, as the dialog's does; with Kavolt C, whose field is
// hidden, the caption names the row, so that added rows get strings of their own.
TEST(ListStep, TakesTheScriptNameWithoutBlanksAndNamesKavoltCRowsByTheirCaptions) {
  const struct {
    ListRow typed;
    Language language;
    std::string scriptName;
  } cases[] = {
      {{"Third Tab", "IDD_THIRD", " Third \tTab "}, Language::Scrivel, "ThirdTab"},
      {{"Third Tab", "IDD_THIRD", "Third"}, Language::Scrivel, "Third"},
      {{"Third Page", "IDD_THIRD", ""}, Language::KavoltC, "ThirdPage"},
      {{"Fourth Page", "IDD_FOURTH", "Hidden"}, Language::KavoltC, "FourthPage"},
  };
  for (const auto& c : cases) {
    const ListRow entered = ListStep::Entered(c.typed, c.language);
    EXPECT_EQ(entered.scriptName, c.scriptName) << c.typed.caption;
    EXPECT_EQ(entered.caption, c.typed.caption);
  }
}

TEST(ListStep, MovesRowsAndOffersTheButtonsThatCanAct) {
  std::vector<ListRow> rows = {{"a", "A", ""}, {"b", "B", ""}, {"c", "C", ""}};
  EXPECT_TRUE(ListStep::Move(rows, 2, -1));
  EXPECT_FALSE(ListStep::Move(rows, 0, -1));
  EXPECT_FALSE(ListStep::Move(rows, 2, +1));
  EXPECT_THAT(rows,
              ElementsAre(ListRow{"a", "A", ""}, ListRow{"c", "C", ""}, ListRow{"b", "B", ""}));

  struct Case {
    int rows;
    std::optional<int> selection;
    bool up, down, remove;
  };
  const Case cases[] = {
      {3, std::nullopt, false, false, false},
      {3, 0, false, true, true},
      {3, 1, true, true, true},
      {3, 2, true, false, true},
      {1, 0, false, false, true},
  };
  for (const Case& c : cases) {
    const ListButtons buttons = ListStep::ButtonsFor(c.rows, c.selection);
    EXPECT_EQ(buttons.up, c.up);
    EXPECT_EQ(buttons.down, c.down);
    EXPECT_EQ(buttons.remove, c.remove);
  }
  EXPECT_THAT(ListStep::Columns(), ElementsAre("Caption", "Resource ID", "Script Name"));
}

TEST_F(Run, AnEmptiedListLeavesNoRows) {
  ListStep& tabs = wizard.Steps()->tabs;
  tabs.Leave({});
  EXPECT_EQ(Key("DDK_TAB_COUNT"), "0");
  EXPECT_EQ(Key("DDK_RESOURCE_COUNT"), "1");
  EXPECT_FALSE(wizard.Dictionary().Has("DDK_TAB_IDNAME_0"));
  EXPECT_TRUE(tabs.Initial().empty());
  const std::vector<ListRow> three = {{"a", "IDA", ""}, {"b", "IDB", ""}, {"c", "IDC", ""}};
  tabs.Leave(three);
  EXPECT_EQ(tabs.Initial(), three);
  EXPECT_EQ(Key("DDK_TAB_IDVAL_2"), "3002");
  EXPECT_EQ(Key("DDK_RESOURCE_N_2"), "4");
}

TEST_F(Run, FinishCountsTheResourcesOfTheChosenType) {
  const std::vector<ListRow> three = {{"a", "IDA", ""}, {"b", "IDB", ""}, {"c", "IDC", ""}};
  wizard.Steps()->tabs.Leave(three);  // the tab list is left last, but a wizard was chosen
  struct Case {
    ProjectType type;
    const char* count;
    int numbers;
  };
  for (const Case& c : {Case{ProjectType::Wizard, "3", 2}, Case{ProjectType::Tabbed, "4", 3},
                        Case{ProjectType::Simple, "1", 0}, Case{ProjectType::Empty, "1", 0}}) {
    Choose(c.type);
    EXPECT_EQ(wizard.Finish(), std::nullopt);
    EXPECT_EQ(Key("DDK_RESOURCE_COUNT"), c.count);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(wizard.Dictionary().Has(IndexedKey("DDK_RESOURCE_N", i)), i < c.numbers) << i;
    }
  }
}

TEST_F(Run, FinishRefusesFieldsThatTheFilesCannotHold) {
  Choose(ProjectType::Tabbed);
  wizard.Steps()->dialogInfo.Leave({"My Dialog", "IDD MAIN", "Main"});
  EXPECT_THAT(wizard.Finish(), Optional(testing::HasSubstr("not a valid identifier")));
  wizard.Steps()->dialogInfo.Leave({"Ω", "IDD_MAIN", "Main"});
  EXPECT_THAT(wizard.Finish(), Optional(testing::HasSubstr("resource script cannot hold")));
  wizard.Steps()->dialogInfo.Leave({"My Dialog", "IDD_FIRSTTAB", "Main"});
  EXPECT_THAT(wizard.Finish(), Optional(testing::HasSubstr("already used")));
  wizard.Steps()->dialogInfo.Leave({"My \"Dialog\"", "IDD_MAIN", "Main"});
  EXPECT_EQ(wizard.Finish(), std::nullopt);
  // An empty project writes no dialog, so its fields do not matter.
  Choose(ProjectType::Empty);
  wizard.Steps()->dialogInfo.Leave({"Ω", "IDD MAIN", ""});
  EXPECT_EQ(wizard.Finish(), std::nullopt);
}

TEST(DialogAppWiz, GivesEveryConfigurationBothSettings) {
  struct Project {
    std::vector<std::string> settings[3];
  } project;
  ProjectConfigurations configurations{};
  configurations.project = &project;
  configurations.count = [](void*) { return std::int32_t{3}; };
  // The second configuration cannot be fetched and is skipped.
  configurations.item = [](void* p, std::int32_t i) -> void* {
    return i == 2 ? nullptr : &static_cast<Project*>(p)->settings[i - 1];
  };
  configurations.addToolSettings = [](void*, void* c, const char* tool, const char* setting) {
    static_cast<std::vector<std::string>*>(c)->push_back(std::string(tool) + " " + setting);
  };
  configurations.release = [](void*, void*) {};
  StepCounter host;
  DialogAppWiz(host).CustomizeProject(configurations);
  EXPECT_THAT(project.settings[0], ElementsAre("link.exe /NOENTRY", "mfc 0"));
  EXPECT_TRUE(project.settings[1].empty());
  EXPECT_EQ(project.settings[2], project.settings[0]);
}

}  // namespace
}  // namespace kavolt::wizard
