// The dialog wizard as a person uses it: its options, the step heading, what the typed fields
// become in the project it writes, and a day of projects of each kind made and built.
#include <algorithm>
#include <filesystem>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

namespace fs = std::filesystem;

bool Holds(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

class DialogWizard : public Journey {
 protected:
  Program& StartWizard(const std::vector<std::string>& arguments = {"--name", "Demo"}) {
    Program& wizard = Start("kavolt-wizard", arguments);
    Expect(wizard, {"dialog", ""});
    return wizard;
  }

  // From the host's page to the dialog information of a simple dialog.
  void ToDialogInformation(Program& wizard) {
    Step("choose a simple dialog");
    ClickOn(wizard, {"push button", "Next >"});
    ClickOn(wizard, {"radio button", "A simple dialog"});
    ClickOn(wizard, {"push button", "Next >"});
    ClickOn(wizard, {"push button", "Next >"});
    Expect(wizard, {"label", "Dialog Information"});
  }

  void FinishAndCreate(Program& wizard) {
    Step("finish");
    ClickOn(wizard, {"push button", "Finish"});
    Expect(wizard, {"label", "Confirmation"});
    ClickOn(wizard, {"push button", "OK"});
    ExpectState([&] { return wizard.Itself().WaitForExit(kPatience) == 0; },
                "the wizard to end with status 0");
  }
};

TEST_F(DialogWizard, TheNameOptionNamesTheProject) {
  Program& wizard = StartWizard({"--name", "Foo"});
  FinishAndCreate(wizard);
  Step("look at the project");
  EXPECT_TRUE(fs::exists(Folder() / "Foo" / "Foo.rc"));
  EXPECT_FALSE(fs::exists(Folder() / "MyProject"));
}

// Finish pressed with the pointer, then Enter on the confirmation page: OK, not Cancel, takes the
// key, and a name as long as the first page takes is written.
TEST_F(DialogWizard, EnterAfterAClickedFinishCreatesAProjectOfTheLongestName) {
  const std::string name(249, 'L');
  Program& wizard = StartWizard({"--name", name});
  Step("finish with the pointer, then press Enter");
  ClickOn(wizard, {"push button", "Finish"});
  Expect(wizard, {"label", "Confirmation"});
  You().Key("Return");
  ExpectState([&] { return wizard.Itself().WaitForExit(kPatience) == 0; },
              "the wizard to end with status 0");
  EXPECT_TRUE(fs::exists(Folder() / name / (name + ".rc")));
}

TEST_F(DialogWizard, TheHeadingCountsTheStepsOfTheKindChosen) {
  Program& wizard = StartWizard();
  Step("go to the first step");
  ClickOn(wizard, {"push button", "Next >"});
  Expect(wizard, {"label", "Step 1 of 1"});
  Step("choose a tabbed dialog");
  ClickOn(wizard, {"radio button", "A tabbed dialog"});
  Expect(wizard, {"label", "Step 1 of 4"});
  Step("choose a simple dialog");
  ClickOn(wizard, {"radio button", "A simple dialog"});
  Expect(wizard, {"label", "Step 1 of 3"});
}

TEST_F(DialogWizard, ACaptionWithBackslashesStaysWholeInTheScript) {
  Program& wizard = StartWizard();
  ToDialogInformation(wizard);
  TypeInto(wizard, {"text", "Caption"}, "C:\\temp\\new");
  FinishAndCreate(wizard);
  Step("read the resource script");
  const std::string script = test::ReadFile(Folder() / "Demo" / "Demo.rc");
  EXPECT_NE(script.find(R"(CAPTION "C:\\temp\\new")"), std::string::npos) << script;
}

TEST_F(DialogWizard, AnIdThatTheHeadersDefineIsRefused) {
  if (!fs::exists("/usr/share/mingw-w64/include/winresrc.h")) {
    GTEST_SKIP() << "the platform's resource headers are not installed";
  }
  Program& wizard = StartWizard();
  ToDialogInformation(wizard);
  TypeInto(wizard, {"text", "Resource ID"}, "WS_CAPTION");
  Step("finish with a window style as the id");
  ClickOn(wizard, {"push button", "Finish"});
  ExpectKeyboardIn(wizard, {"alert", ""});
  You().Key("Return");
  ExpectGone(wizard, {"alert", ""});
  Expect(wizard, {"label", "Dialog Information"});
  Step("cancel");
  ClickOn(wizard, {"push button", "Cancel"});
  ExpectState([&] { return wizard.Itself().WaitForExit(kPatience).has_value(); },
              "the wizard to end");
  EXPECT_FALSE(fs::exists(Folder() / "Demo"));
}

TEST_F(DialogWizard, EveryStepOfATabbedDialogTakesTypedNames) {
  Program& wizard = StartWizard({});
  Step("name the project");
  TypeInto(wizard, {"text", "Project name"}, "Tabs");
  Picture(wizard, {"dialog", ""}, "wizard-journey-project");
  ClickOn(wizard, {"push button", "Next >"});
  ClickOn(wizard, {"radio button", "A tabbed dialog"});
  Picture(wizard, {"dialog", ""}, "wizard-journey-project-type");
  ClickOn(wizard, {"push button", "Next >"});
  Step("handle the events in Scrivel");
  ClickOn(wizard, {"radio button", "Scrivel"});
  Picture(wizard, {"dialog", ""}, "wizard-journey-language");
  ClickOn(wizard, {"push button", "Next >"});
  Step("describe the main dialog");
  TypeInto(wizard, {"text", "Caption"}, "Main Window");
  TypeInto(wizard, {"text", "Resource ID"}, "IDD_MAIN");
  TypeInto(wizard, {"text", "Scrivel Name"}, "Main Window");
  Picture(wizard, {"dialog", ""}, "wizard-journey-dialog-information");
  ClickOn(wizard, {"push button", "Next >"});
  Step("add a tab");
  TypeInto(wizard, {"text", "Caption"}, "Third Tab");
  TypeInto(wizard, {"text", "Resource ID"}, "IDD_THIRD");
  TypeInto(wizard, {"text", "Scrivel Name"}, "Third");
  ClickOn(wizard, {"push button", "Add"});
  Expect(wizard, {"", "Third Tab"});
  Picture(wizard, {"dialog", ""}, "wizard-tab-list");
  FinishAndCreate(wizard);
  Step("read the resource script");
  const std::string script = test::ReadFile(Folder() / "Tabs" / "Tabs.rc");
  for (const char* piece : {R"(CAPTION "Main Window")", R"(CAPTION "Third Tab")",
                            R"("MainWindow.Tab.Third")", R"("MainWindow.Tab.FirstTab")"}) {
    EXPECT_NE(script.find(piece), std::string::npos) << piece << "\n" << script;
  }
  EXPECT_NE(test::ReadFile(Folder() / "Tabs" / "TabsRes.h").find("#define IDD_THIRD 3002"),
            std::string::npos);
}

// Projects made through every step and built with their own Makefile and the cross tools; the
// built library's resources read back with the resource compiler, which knows nothing of the
// wizard.
class WizardDay : public DialogWizard {
 protected:
  void SetUp() override {
    DialogWizard::SetUp();
    if (test::RunCommand("command -v i686-w64-mingw32-windres").status != 0) {
      GTEST_SKIP() << "the tools that build Windows libraries are not installed";
    }
  }

  void Choose(Program& wizard, const std::string& type) {
    Step("choose " + type);
    ClickOn(wizard, {"push button", "Next >"});
    ClickOn(wizard, {"radio button", type});
    ClickOn(wizard, {"push button", "Next >"});
  }

  void AddRow(Program& wizard, const std::string& caption, const std::string& id,
              const std::string& script = "") {
    Step("add " + caption);
    TypeInto(wizard, {"text", "Caption"}, caption);
    TypeInto(wizard, {"text", "Resource ID"}, id);
    if (!script.empty()) TypeInto(wizard, {"text", "Scrivel Name"}, script);
    ClickOn(wizard, {"push button", "Add"});
    Expect(wizard, {"table cell", caption});
  }

  // Builds the project with its Makefile; the built library's resources as a resource script.
  std::string BuildAndRead(const fs::path& project) {
    Step("build " + project.filename().string());
    const auto made = test::RunCommand("make -C '" + project.string() + "' 2>&1");
    EXPECT_EQ(made.status, 0) << made.output;
    const fs::path library = project / "Release" / (project.filename().string() + ".dll");
    const auto read =
        test::RunCommand("i686-w64-mingw32-windres -i '" + library.string() + "' -O rc 2>&1");
    EXPECT_EQ(read.status, 0) << read.output;
    return read.output;
  }
};

TEST_F(WizardDay, ATabbedProjectMadeStepByStepBuildsItsDialogs) {
  fs::create_directories(Folder() / "projects");
  Program& wizard = StartWizard({});
  Step("name the project and its place");
  TypeInto(wizard, {"text", "Project name"}, "Tabs");
  TypeInto(wizard, {"text", "Location"}, (Folder() / "projects").string());
  Choose(wizard, "A tabbed dialog");
  ClickOn(wizard, {"radio button", "Scrivel"});
  ClickOn(wizard, {"push button", "Next >"});
  Step("describe the main dialog");
  TypeInto(wizard, {"text", "Caption"}, "Main Window");
  TypeInto(wizard, {"text", "Resource ID"}, "IDD_MAIN");
  TypeInto(wizard, {"text", "Scrivel Name"}, "Main");
  ClickOn(wizard, {"push button", "Next >"});

  AddRow(wizard, "Third Tab", "IDD_THIRD", "Third");
  Step("move the third tab up, remove the first, move the third down");
  ClickOn(wizard, {"table cell", "Third Tab"});
  ClickOn(wizard, {"push button", "Up"});
  ClickOn(wizard, {"table cell", "First Tab"});
  ClickOn(wizard, {"push button", "Remove"});
  ExpectGone(wizard, {"table cell", "First Tab"});
  ClickOn(wizard, {"table cell", "Third Tab"});
  ClickOn(wizard, {"push button", "Down"});
  Step("back to the main dialog and on again");
  ClickOn(wizard, {"push button", "< Back"});
  Expect(wizard, {"label", "Dialog Information"});
  ClickOn(wizard, {"push button", "Next >"});
  Expect(wizard, {"table cell", "Third Tab"});
  FinishAndCreate(wizard);

  const fs::path project = Folder() / "projects" / "Tabs";
  EXPECT_EQ(FilesIn(project),
            (std::vector<std::string>{"Makefile", "Tabs.clw", "Tabs.kgs", "Tabs.rc", "TabsRes.h"}));
  const std::string resources = BuildAndRead(project);
  // The rows as they were left: the second tab first, then the third; the first is gone.
  for (const char* piece :
       {"100 DIALOG", "CAPTION \"Main Window\"", "3000 DIALOG", "CAPTION \"Second Tab\"",
        "3001 DIALOG", "CAPTION \"Third Tab\"", "100, \"Main\"", "1000, \"Main.Tab -I\"",
        "3000, \"Main.Tab.SecondTab\"", "3001, \"Main.Tab.Third\""}) {
    EXPECT_TRUE(Holds(resources, piece)) << piece << "\n" << resources;
  }
  EXPECT_FALSE(Holds(resources, "First Tab"));
  Step("run the script's sections");
  const auto ran = test::RunCommand(test::ProgramPath("scrivel").string() + " --user-dir '" +
                                    UserFolder().string() + "' -e 'run.section(" +
                                    (project / "Tabs.kgs").string() + ", OnInit)' 2>&1");
  EXPECT_TRUE(Holds(ran.output, "OnInit")) << ran.output;
}

TEST_F(WizardDay, AWizardInKavoltCGetsItsPagesAndOneSource) {
  Program& wizard = StartWizard();
  Choose(wizard, "A wizard");
  Step("try Scrivel, then handle the events in Kavolt C");
  ClickOn(wizard, {"radio button", "Scrivel"});
  ClickOn(wizard, {"radio button", "Kavolt C"});
  ClickOn(wizard, {"push button", "Next >"});
  Expect(wizard, {"label", "Dialog Information"});
  ClickOn(wizard, {"push button", "Next >"});
  AddRow(wizard, "Third Page", "IDD_THIRDPAGE");
  FinishAndCreate(wizard);

  const fs::path project = Folder() / "Demo";
  // Classes are for a simple dialog alone.
  EXPECT_EQ(FilesIn(project),
            (std::vector<std::string>{"Demo.c", "Demo.clw", "Demo.rc", "DemoRes.h", "Makefile"}));
  const std::string resources = BuildAndRead(project);
  for (const char* piece : {"CAPTION \"First Page\"", "CAPTION \"Second Page\"", "3002 DIALOG",
                            "CAPTION \"Third Page\"", "100, \"MyDialog -TW\"",
                            "2000, \"MyDialog.Page\"", "\"<< Back\"", "\"Finish\""}) {
    EXPECT_TRUE(Holds(resources, piece)) << piece << "\n" << resources;
  }
}

TEST_F(WizardDay, ASimpleDialogWithoutClassesGetsOneSource) {
  Program& wizard = StartWizard();
  Choose(wizard, "A simple dialog");
  Step("handle the events without a class");
  ClickOn(wizard, {"check box", "Use classes"});
  FinishAndCreate(wizard);

  const fs::path project = Folder() / "Demo";
  EXPECT_EQ(FilesIn(project),
            (std::vector<std::string>{"Demo.c", "Demo.clw", "Demo.rc", "DemoRes.h", "Makefile"}));
  EXPECT_TRUE(Holds(test::ReadFile(project / "Demo.c"), "DoMyDialog"));
  const std::string resources = BuildAndRead(project);
  for (const char* piece : {"100 DIALOG", "CAPTION \"My Dialog\"", "\"OK\"", "\"Cancel\""})
    EXPECT_TRUE(Holds(resources, piece)) << piece << "\n" << resources;
  EXPECT_FALSE(Holds(resources, "STRINGTABLE"));
}

TEST_F(WizardDay, AnEmptyProjectHoldsNoDialog) {
  Program& wizard = StartWizard();
  Step("choose a tabbed dialog, then an empty project");
  ClickOn(wizard, {"push button", "Next >"});
  ClickOn(wizard, {"radio button", "A tabbed dialog"});
  ClickOn(wizard, {"radio button", "An empty project"});
  Expect(wizard, {"label", "Step 1 of 1"});
  Step("look at the confirmation, go back, and finish");
  ClickOn(wizard, {"push button", "Finish"});
  Expect(wizard, {"label", "Confirmation"});
  ClickOn(wizard, {"push button", "< Back"});
  Expect(wizard, {"label", "Step 1 of 1"});
  FinishAndCreate(wizard);

  const std::string resources = BuildAndRead(Folder() / "Demo");
  EXPECT_TRUE(Holds(resources, "VERSIONINFO")) << resources;
  EXPECT_FALSE(Holds(resources, "DIALOG"));
}

TEST_F(WizardDay, ARepeatedScriptNameIsRefusedAndTheFieldTakesAnother) {
  Program& wizard = StartWizard();
  Choose(wizard, "A tabbed dialog");
  ClickOn(wizard, {"radio button", "Scrivel"});
  ClickOn(wizard, {"push button", "Next >"});
  ClickOn(wizard, {"push button", "Next >"});
  Step("add a tab whose script name differs from the first's in case alone");
  TypeInto(wizard, {"text", "Caption"}, "first tab");
  TypeInto(wizard, {"text", "Resource ID"}, "IDD_OTHER");
  TypeInto(wizard, {"text", "Scrivel Name"}, "firsttab");
  ClickOn(wizard, {"push button", "Add"});
  ExpectKeyboardIn(wizard, {"alert", "Add Tab Error"});
  You().Key("Return");
  ExpectGone(wizard, {"alert", "Add Tab Error"});
  Step("type another name where the focus is");
  You().Key("ctrl+a");
  You().Type("Other");
  ClickOn(wizard, {"push button", "Add"});
  Expect(wizard, {"table cell", "first tab"});
  FinishAndCreate(wizard);

  const std::string resources = BuildAndRead(Folder() / "Demo");
  for (const char* piece : {"CAPTION \"first tab\"", "3002, \"MyDialog.Tab.Other\""})
    EXPECT_TRUE(Holds(resources, piece)) << piece << "\n" << resources;
}

}  // namespace
}  // namespace kavolt::journey
