// The dialog wizard as a person uses it: its options, the step heading, and what the typed fields
// become in the project it writes.
#include <filesystem>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

namespace fs = std::filesystem;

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
  TypeInto(wizard, {"text", "c1000"}, "C:\\temp\\new");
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
  TypeInto(wizard, {"text", "c1001"}, "WS_CAPTION");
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
  TypeInto(wizard, {"text", "c1000"}, "Main Window");
  TypeInto(wizard, {"text", "c1001"}, "IDD_MAIN");
  TypeInto(wizard, {"text", "c1002"}, "Main Window");
  Picture(wizard, {"dialog", ""}, "wizard-journey-dialog-information");
  ClickOn(wizard, {"push button", "Next >"});
  Step("add a tab");
  TypeInto(wizard, {"text", "c1000"}, "Third Tab");
  TypeInto(wizard, {"text", "c1001"}, "IDD_THIRD");
  TypeInto(wizard, {"text", "c1002"}, "Third");
  ClickOn(wizard, {"push button", "Add"});
  Expect(wizard, {"", "Third Tab"});
  Picture(wizard, {"dialog", ""}, "wizard-journey-tab-list");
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

}  // namespace
}  // namespace kavolt::journey
