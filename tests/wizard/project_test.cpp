#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini_file.h"
#include "project_fixture.h"

namespace kavolt::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;
using wizard::Language;
using wizard::ProjectType;

int CountOf(std::string_view text, std::string_view piece) {
  int count = 0;
  for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// Expands, writes and builds a project; the dump of the built library's resources.
std::string BuildAndDump(DirectSource& source, const fs::path& folder) {
  EXPECT_EQ(source.wizard.Finish(), std::nullopt);
  wizardhost::Project project;
  const auto built = wizardhost::BuildProject(source, "Demo", project);
  EXPECT_EQ(built, std::nullopt) << *built;
  const auto written = wizardhost::WriteProject(project, folder, HostIncludeFolder());
  EXPECT_EQ(written, std::nullopt) << *written;
  const CommandResult made = Make(folder);
  EXPECT_EQ(made.status, 0) << made.output;
  return ResourcesOf(folder / "Release/Demo.dll");
}

class Project : public testing::Test {
 protected:
  Sandbox sandbox;
  DirectSource source;
};

TEST_F(Project, EachTypeAndLanguageBuildsItsResources) {
  struct Case {
    ProjectType type;
    Language language;
    bool classes;
    std::vector<std::string> files;
    int dialogs;
    std::vector<std::string> strings;  // as the resource dump quotes them
    std::string resourceCount;
  };
  const std::vector<std::string> kgs = {"Demo.clw", "Demo.kgs", "Demo.rc", "DemoRes.h", "Makefile"};
  const std::vector<std::string> c = {"Demo.c", "Demo.clw", "Demo.rc", "DemoRes.h", "Makefile"};
  const std::vector<std::string> classes = {"Demo.c",  "Demo.clw",  "Demo.h",
                                            "Demo.rc", "DemoRes.h", "Makefile"};
  const std::vector<std::string> tabbed = {"100, \"MyDialog\"", "1000, \"MyDialog.Tab -I\"",
                                           "3000, \"MyDialog.Tab.FirstTab\"",
                                           "3001, \"MyDialog.Tab.SecondTab\""};
  const std::vector<std::string> wizard = {"100, \"MyDialog -TW\"", "2000, \"MyDialog.Page\"",
                                           "3000, \"MyDialog.Page.FirstPage\"",
                                           "3001, \"MyDialog.Page.SecondPage\""};
  const Case cases[] = {
      {ProjectType::Empty, Language::KavoltC, true, classes, 0, {}, "1"},
      {ProjectType::Empty, Language::Scrivel, false, kgs, 0, {}, "1"},
      {ProjectType::Simple, Language::KavoltC, false, c, 1, {}, "1"},
      {ProjectType::Simple, Language::KavoltC, true, classes, 1, {}, "1"},
      {ProjectType::Simple, Language::Scrivel, false, kgs, 1, {"100, \"MyDialog\""}, "1"},
      {ProjectType::Tabbed, Language::KavoltC, false, c, 3, tabbed, "3"},
      {ProjectType::Tabbed, Language::Scrivel, false, kgs, 3, tabbed, "3"},
      {ProjectType::Wizard, Language::KavoltC, false, c, 3, wizard, "3"},
      {ProjectType::Wizard, Language::Scrivel, false, kgs, 3, wizard, "3"},
  };
  int run = 0;
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << "case " << run);
    DirectSource fresh;
    fresh.Choose(each.type, each.language, each.classes);
    const fs::path folder = "project" + std::to_string(run++);
    const std::string resources = BuildAndDump(fresh, folder);
    EXPECT_EQ(CountOf(resources, " DIALOG "), each.dialogs) << resources;
    EXPECT_EQ(CountOf(resources, " VERSIONINFO"), 1);
    EXPECT_EQ(CountOf(resources, "STRINGTABLE") > 0, !each.strings.empty()) << resources;
    for (const std::string& string : each.strings) EXPECT_THAT(resources, HasSubstr(string));
    if (each.dialogs > 0) {
      EXPECT_THAT(resources, HasSubstr("100 DIALOG"));
    }
    if (each.dialogs == 3) {
      EXPECT_THAT(resources, HasSubstr("3000 DIALOG"));
      EXPECT_THAT(resources, HasSubstr("3001 DIALOG"));
    }

    std::vector<std::string> files = each.files;
    files.push_back("Release");
    std::ranges::sort(files);
    EXPECT_THAT(FilesIn(folder), ElementsAreArray(files));

    const auto clw = platform::IniFile::Load(folder / "Demo.clw");
    ASSERT_TRUE(clw);
    EXPECT_EQ(clw->Value("General Info", "ResourceCount"), each.resourceCount);
    EXPECT_EQ(clw->Value("General Info", "Resource1"), "IDD_MYDIALOG");
    const int rows = std::stoi(each.resourceCount) - 1;
    for (int i = 0; i < 3; ++i) {
      const std::string key = "Resource" + std::to_string(i + 2);
      EXPECT_EQ(clw->Value("General Info", key).has_value(), i < rows) << key;
    }
    EXPECT_EQ(clw->Value("DLG:IDD_MYDIALOG", "Type"), "1");
  }
}

TEST_F(Project, BothConfigurationsLinkALibraryWithoutEntryPoint) {
  source.Choose(ProjectType::Simple, Language::KavoltC);
  BuildAndDump(source, "demo");
  ASSERT_EQ(Make("demo", "CONFIG=Debug").status, 0);
  for (const char* configuration : {"Release", "Debug"}) {
    const CommandResult headers =
        RunCommand("i686-w64-mingw32-objdump -p demo/" + std::string(configuration) + "/Demo.dll");
    EXPECT_THAT(headers.output, HasSubstr("AddressOfEntryPoint\t00000000")) << configuration;
  }
  EXPECT_THAT(ResourcesOf("demo/Debug/Demo.dll"), HasSubstr("FILEFLAGS 0x1"));
  EXPECT_THAT(ResourcesOf("demo/Release/Demo.dll"), Not(HasSubstr("FILEFLAGS 0x1")));
}

TEST_F(Project, ScriptSectionsRunAndShowTheirEvents) {
  source.Choose(ProjectType::Wizard, Language::Scrivel);
  BuildAndDump(source, "demo");
  const std::string kgs = ReadFile("demo/Demo.kgs");
  EXPECT_THAT(kgs, HasSubstr("// MyDialog.kgs\n// Handle events for the \"My Dialog\" dialog."));
  const std::pair<const char*, const char*> sections[] = {
      {"OnInit", "OnInit"},     {"OnInitActiveMode", "OnInitActiveMode"},
      {"OnOk", "OnOK"},         {"OnCancel", "OnCancel"},
      {"OnApply", "OnApply"},   {"OnNext", "OnNext"},
      {"OnFinish", "OnFinish"}, {"OnHelp", "OnHelp"},
  };
  for (const auto& [section, shown] : sections) {
    // Without windows the message box is a line on stderr, which alone is kept here.
    const CommandResult result = RunCommand(ProgramPath("scrivel").string() +
                                            " --user-dir u -e 'run.section(demo/Demo.kgs, " +
                                            section + ")' 2>&1 >/dev/null");
    EXPECT_EQ(result.status, 0) << section;
    EXPECT_EQ(result.output, std::string(shown) + "\n") << section;
  }
}

TEST_F(Project, CaptionsWithQuotesAndBackslashesStayInsideTheirStrings) {
  source.Choose(ProjectType::Tabbed, Language::Scrivel);
  source.wizard.Steps()->dialogInfo.Leave({"Say \"Hi\" to Grüße", "IDD_MAIN", "Main\"Name"});
  const std::vector<wizard::ListRow> rows = {{"C:\\temp\\new", "IDD_PATH", "Path"},
                                             {"Ends in \\", "IDD_END", "Back\\"}};
  source.wizard.Steps()->tabs.Leave(rows);
  const std::string resources = BuildAndDump(source, "demo");
  // The dump writes the letters that the script held in code page 1252 as their octal codes, and
  // a backslash as two.
  EXPECT_THAT(resources, HasSubstr(R"(CAPTION L"Say ""Hi"" to Gr\374\337e")"));
  EXPECT_THAT(resources, HasSubstr("\"Main\"\"Name.Tab -I\""));
  EXPECT_THAT(resources, HasSubstr(R"(CAPTION "C:\\temp\\new")"));
  EXPECT_THAT(resources, HasSubstr(R"(CAPTION "Ends in \\")"));
  EXPECT_THAT(resources, HasSubstr(R"(3001, "Main""Name.Tab.Back\\")"));
  EXPECT_EQ(CountOf(resources, " DIALOG "), 3);
}

TEST_F(Project, RefusesIdsThatThePlatformsHeadersDefine) {
  if (!fs::exists(fs::path(wizardhost::kPlatformHeaders) / "winresrc.h")) {
    GTEST_SKIP() << "the platform's resource headers are not installed";
  }
  source.Choose(ProjectType::Tabbed, Language::KavoltC);
  const std::vector<wizard::ListRow> rows = {{"Tab", "IDD_TAB", ""}};
  source.wizard.Steps()->tabs.Leave(rows);
  ASSERT_EQ(source.wizard.Finish(), std::nullopt);
  for (const char* id : {"WS_CAPTION", "VK_RETURN", "ID_WIZNEXT"}) {
    source.wizard.Dictionary().Set("DDK_TAB_IDNAME_0", id);
    wizardhost::Project project;
    ASSERT_EQ(wizardhost::BuildProject(source, "Demo", project), std::nullopt);
    EXPECT_THAT(wizardhost::WriteProject(project, "demo", HostIncludeFolder()),
                testing::Optional(HasSubstr(std::string(id) + " is a name of the platform's")));
    EXPECT_FALSE(fs::exists("demo"));
  }
}

TEST_F(Project, ThreeHundredTabsBuild) {
  std::vector<wizard::ListRow> rows;
  for (int i = 0; i < 300; ++i) {
    rows.push_back(
        {"Tab " + std::to_string(i), "IDD_TAB" + std::to_string(i), "T" + std::to_string(i)});
  }
  source.Choose(ProjectType::Tabbed, Language::Scrivel);
  source.wizard.Steps()->tabs.Leave(rows);
  const std::string resources = BuildAndDump(source, "demo");
  EXPECT_EQ(CountOf(resources, " DIALOG "), 301);
  EXPECT_THAT(resources, HasSubstr("3299, \"MyDialog.Tab.T299\""));
  const auto clw = platform::IniFile::Load("demo/Demo.clw");
  EXPECT_EQ(clw->Value("General Info", "ResourceCount"), "301");
  EXPECT_EQ(clw->Value("General Info", "Resource301"), "IDD_TAB299");
}

TEST_F(Project, WritesNothingWhereTheFolderExistsOrCannotBeWritten) {
  source.Choose(ProjectType::Simple, Language::Scrivel);
  ASSERT_EQ(source.wizard.Finish(), std::nullopt);
  wizardhost::Project project;
  ASSERT_EQ(wizardhost::BuildProject(source, "Demo", project), std::nullopt);

  WriteFile("taken/mine.txt", "keep");
  EXPECT_THAT(wizardhost::WriteProject(project, "taken", HostIncludeFolder()),
              testing::Optional(HasSubstr("exists already")));
  EXPECT_THAT(FilesIn("taken"), testing::ElementsAre("mine.txt"));

  EXPECT_THAT(wizardhost::WriteProject(project, "missing/demo", HostIncludeFolder()),
              testing::Optional(HasSubstr("cannot be written")));
  if (::geteuid() != 0) {  // the superuser writes anywhere
    fs::create_directory("locked");
    ::chmod("locked", 0500);
    EXPECT_THAT(wizardhost::WriteProject(project, "locked/demo", HostIncludeFolder()),
                testing::Optional(HasSubstr("cannot be written")));
    ::chmod("locked", 0700);
    EXPECT_TRUE(FilesIn("locked").empty());
    fs::remove("locked");
  }
  EXPECT_THAT(FilesIn("."), testing::ElementsAre("taken"));
}

TEST_F(Project, RefusesWhatTheFilesCannotHold) {
  source.Choose(ProjectType::Simple, Language::Scrivel);
  wizardhost::Project project;
  // Past the steps' checks, the host still keeps the script in its code page.
  source.wizard.Dictionary().Set("DDK_DLG_CAPTION", "日本");
  EXPECT_THAT(wizardhost::BuildProject(source, "Demo", project),
              testing::Optional(HasSubstr("outside code page 1252")));
  for (const char* name : {"", "../up", "a b", "-x", "Demo\"", "Größe"}) {
    EXPECT_THAT(wizardhost::BuildProject(source, name, project),
                testing::Optional(HasSubstr("cannot name a project")))
        << name;
  }
}

// The draft that a project is written into is named after it, and stays within a file name's bytes
// for the longest name that the first page takes.
TEST_F(Project, EveryNameThatTheFirstPageTakesIsWritten) {
  source.Choose(ProjectType::Simple, Language::Scrivel);
  ASSERT_EQ(source.wizard.Finish(), std::nullopt);
  for (const std::size_t length : {243u, 249u}) {
    const std::string name(length, 'a');
    ASSERT_EQ(wizardhost::ProjectNameProblem(name), std::nullopt);
    wizardhost::Project project;
    ASSERT_EQ(wizardhost::BuildProject(source, name, project), std::nullopt);
    EXPECT_EQ(wizardhost::WriteProject(project, name, HostIncludeFolder()), std::nullopt) << length;
    EXPECT_TRUE(fs::exists(fs::path(name) / "Makefile")) << length;
    EXPECT_THAT(FilesIn("."), testing::Contains(name));
    EXPECT_THAT(FilesIn("."), testing::Not(testing::Contains(testing::StartsWith("."))));
  }
}

// The message states the rule that the check applies: the letters it names are those it takes,
// and a name too long for the files named after it is refused for that.
TEST(ProjectName, TheRuleInWordsIsTheRuleChecked) {
  for (const char* name : {"Plain", "with_under-score", "A1", "z"}) {
    EXPECT_EQ(wizardhost::ProjectNameProblem(name), std::nullopt) << name;
  }
  for (const char* name : {"ö", "Maß", "é1"}) {
    EXPECT_THAT(wizardhost::ProjectNameProblem(name),
                testing::Optional(HasSubstr("only the letters A to Z and a to z")))
        << name;
  }
  // NAME.res.o, the longest file, has 255 bytes, the most a file's name may have.
  EXPECT_EQ(wizardhost::ProjectNameProblem(std::string(249, 'a')), std::nullopt);
  for (const std::size_t length : {250u, 252u}) {
    EXPECT_THAT(wizardhost::ProjectNameProblem(std::string(length, 'a')),
                testing::Optional(HasSubstr("at most 249 characters")))
        << length;
  }
}

}  // namespace
}  // namespace kavolt::test
