// The dialog wizard with the keyboard alone: access keys, Tab and Enter, from the project's name
// to the project written, with the slips of a person who types a name the files cannot have and
// an access key whose button is disabled.
#include <algorithm>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class WizardKeys : public Journey {
 protected:
  // Tab until the button has the keys, as a person does who looks at the focus.
  void TabTo(const Program& wizard, const std::string& button) {
    ExpectState(
        [&] {
          const auto found = wizard.Find({"push button", button});
          if (found && found->Focused()) return true;
          You().Key("Tab");
          return false;
        },
        "the keys on " + button);
  }

  void ExpectHeading(const Program& wizard, const std::string& heading) {
    Expect(wizard, {"label", heading});
  }

  // The name is refused on its own step, in words that say why; Enter closes the message, and
  // the name is selected to be typed over.
  void ExpectRefusal(const Program& wizard, const std::string& reason) {
    ExpectKeyboardIn(wizard, {"alert", ""});
    const auto alert = wizard.Find({"alert", ""});
    ASSERT_TRUE(alert);
    const std::vector<Accessible> lines = alert->FindAll({"label", ""});
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const Accessible& line) {
      return line.Name().find(reason) != std::string::npos;
    })) << alert->Outline();
    You().Key("Return");
    ExpectGone(wizard, {"alert", ""});
    ExpectHeading(wizard, "Step 0: the project");
  }
};

TEST_F(WizardKeys, AWizardProjectMadeWithKeysAlone) {
  Program& wizard = Start("kavolt-wizard");
  ExpectKeyboardIn(wizard, {"dialog", ""});

  Step("type a name with a blank, and go on with Alt+N");
  You().Key("alt+m");
  ExpectState(
      [&] {
        return wizard.Find({"text", "Project name"})->Focused();
      },
      "the keys in the project's name");
  You().Key("ctrl+a");
  You().Type("My Project");
  You().Key("alt+n");
  ExpectRefusal(wizard, "letters A to Z");

  Step("type a name too long for the project's files");
  You().Type(std::string(252, 'n'));
  You().Key("alt+n");
  ExpectRefusal(wizard, "at most 249 characters");

  Step("type a good name over the refused one, and go on with Enter on Next");
  You().Type("Pages");
  TabTo(wizard, "Next >");
  You().Key("Return");
  ExpectHeading(wizard, "Step 1 of 1");

  Step("choose a wizard, in Kavolt C, and keep the dialog's information");
  You().Key("alt+w");
  ExpectHeading(wizard, "Step 1 of 4");
  You().Key("alt+n");
  ExpectHeading(wizard, "Step 2 of 4");
  You().Key("alt+n");
  ExpectHeading(wizard, "Step 3 of 4");
  You().Key("alt+n");
  ExpectHeading(wizard, "Step 4 of 4");

  Step("add a page; Alt+N, with Next disabled on the last step, types nothing");
  You().Key("alt+c");
  You().Type("Third Page");
  You().Key("alt+i");
  You().Type("IDD_THIRDPAGE");
  You().Key("alt+n");
  You().Key("alt+a");
  Expect(wizard, {"table cell", "Third Page"});
  Expect(wizard, {"table cell", "IDD_THIRDPAGE"});

  Step("finish, and create the project with Enter on OK");
  You().Key("alt+f");
  ExpectHeading(wizard, "Confirmation");
  TabTo(wizard, "OK");
  You().Key("Return");
  ExpectState([&] { return wizard.Itself().WaitForExit(kPatience) == 0; },
              "the wizard to end with status 0");

  Step("read the pages' strings");
  const std::string script = test::ReadFile(Folder() / "Pages" / "Pages.rc");
  for (const char* piece : {"\"MyDialog.Page.FirstPage\"", "\"MyDialog.Page.ThirdPage\""}) {
    EXPECT_NE(script.find(piece), std::string::npos) << piece << "\n" << script;
  }
}

}  // namespace
}  // namespace kavolt::journey
