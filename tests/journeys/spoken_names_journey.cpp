// What a screen reader says of every control that a person can reach with the keys: a name in
// words, never nothing and never the id that tests know a control by.
#include <cstdlib>
#include <regex>
#include <string>

#include "journeys/support/editor_journey.h"
#include "journeys/support/fitter_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

// The data sources that a journey's programs see are those of the odbc.ini in its own folder.
const bool kSourcesOfTheJourney = (setenv("ODBCINI", "odbc.ini", 1), true);

class SpokenNames : public FitterJourney {
 protected:
  // A data source "shop" with one table, for the query dialog.
  void MakeShop() {
    const auto database = Folder() / "shop.db";
    test::WriteFile(Folder() / "odbc.ini",
                    "[shop]\nDriver=SQLite3\nDatabase=" + database.string() + "\n");
    ASSERT_EQ(test::RunCommand("sqlite3 -bail '" + database.string() +
                               "' 'create table Orders(Id integer, Customer varchar(20))'")
                  .status,
              0);
  }
};

TEST_F(SpokenNames, TheMainWindowAndItsWorksheet) {
  Program& kavolt = StartKavolt();
  Step("make a worksheet with a few values");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("newsheet S A B; S_A[1] = 1; S_B[1] = 2\n");
  Expect(kavolt, {"table", "S"});
  Expect(kavolt, {"table cell", "B(Y) row 1, 2"});
  Step("hear the window's controls and the worksheet's cells");
  ExpectEveryControlNamed(kavolt);
}

TEST_F(SpokenNames, TheFittersSelectFunctionPage) {
  Program& kavolt = OpenFitter("Sele", "Select Function");
  Expect(kavolt, {"list item", "Gauss"});
  Step("hear the page's controls");
  ExpectEveryControlNamed(kavolt);
}

// A screen reader that reads the whole window, as a review of the screen does, hears its labels
// and panes too: none by the id that tests know it by.
TEST_F(SpokenNames, NoPartOfTheFittersWindowIsHeardByItsId) {
  Program& kavolt = OpenFitter("Sele", "Select Function");
  Expect(kavolt, {"list item", "Gauss"});
  Step("read every part of the fitter's window");
  const Accessible fitter = Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Select Function"});
  static const std::regex kIdName("c[0-9]+");
  const auto partsById = [&] {
    std::string byId;
    fitter.Walk([&](const Accessible& part, int) {
      if (part.Showing() && std::regex_match(part.Name(), kIdName))
        byId += part.Role() + " " + part.Name() + "\n";
      return true;
    });
    return byId;
  };
  try {
    ExpectState([&] { return partsById().empty(); }, "no part named by its id");
  } catch (...) {
    ADD_FAILURE() << "parts named by their id:\n" << partsById();
    throw;
  }
}

TEST_F(SpokenNames, TheFittersSessionPage) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session", kGaussStart);
  Step("hear the page's controls");
  ExpectEveryControlNamed(kavolt);
}

TEST_F(SpokenNames, TheQueryDialogsPages) {
  ASSERT_TRUE(kSourcesOfTheJourney);
  MakeShop();
  Program& kavolt = StartKavolt();
  Step("open the query dialog on the shop's source");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("newsheet S A B; db.wksname$ = S; db.dbsource$ = shop\n");
  Expect(kavolt, {"table", "S"});
  PickMenu(kavolt, {"Tools", "Database Query..."});
  Expect(kavolt, {"dialog", "ODBC Dialog"});
  Step("hear the source page's controls");
  ExpectEveryControlNamed(kavolt);
  Step("choose the table and hear the column page's controls");
  ClickOn(kavolt, {"list item", "Orders"});
  ClickOn(kavolt, {"page tab", "Select Case"});
  Expect(kavolt, {"push button", "Check All"});
  ExpectEveryControlNamed(kavolt);
}

TEST_F(SpokenNames, TheStartUpTip) {
  Program& kavolt = StartKavolt({}, true);
  Expect(kavolt, {"dialog", "Tip of the Day"});
  Step("hear the tip's controls");
  ExpectEveryControlNamed(kavolt);
}

TEST_F(SpokenNames, TheWizardsConfirmation) {
  Program& wizard = Start("kavolt-wizard", {"--name", "Demo"});
  Expect(wizard, {"dialog", ""});
  Step("finish and hear the confirmation's controls");
  ClickOn(wizard, {"push button", "Finish"});
  Expect(wizard, {"label", "Confirmation"});
  Expect(wizard, {"text", "Files to create"});
  ExpectEveryControlNamed(wizard);
}

using SpokenEditorNames = EditorJourneyBase;

// The status bar's indicators are named in words, blank or not, and tell a screen reader of a new
// name only when it has one: the caret's moves change the position alone.
TEST_F(SpokenEditorNames, TheEditorAndItsPaneOfWatchedValues) {
  Program& kavolt = OpenInEditor("names.kgs", "[Main]\na = 2\nb = a * 10\n");
  Step("hear the editor's controls");
  ExpectEveryControlNamed(kavolt);
  Step("move the caret, which renames the position alone");
  Announcements names("object:property-change:accessible-name");
  ExpectKeyboardIn(kavolt, {"frame", "names.kgs"});
  You().Key("ctrl+Home");
  for (int i = 0; i < 3; ++i) You().Key("Right");
  ExpectCaret(kavolt, "Ln 1, Col 4");
  for (const char* blank : {"Writable", "Insert mode", "Spare indicator"}) {
    EXPECT_TRUE(names.TextsFrom(blank).empty()) << blank << " was renamed to itself";
  }
  Step("pause a run and hear the Watch pane");
  You().Key("Down");
  PickMenu(kavolt, {"Debug", "Toggle Breakpoint"});
  ExpectKeyboardIn(kavolt, {"frame", "names.kgs"});
  You().Key("ctrl+Home");
  PickMenu(kavolt, {"Debug", "Run Section at Caret"});
  ExpectButton(kavolt, "Go", true);
  Expect(kavolt, {"frame", "Watch"}).Find({"table cell", "New expression"});
  ExpectEveryControlNamed(kavolt);
  You().Key("F5");
}

}  // namespace
}  // namespace kavolt::journey
