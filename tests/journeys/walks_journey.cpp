// Windows walked as a person who uses no mouse walks them, with a screen reader: Tab goes round
// every control of the window and comes back, and a screen reader names each control it reaches,
// and every control that shows, in words.
#include <cstdlib>
#include <stdexcept>

#include "journeys/support/fitter_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

// The data sources that a journey's programs see are those of the odbc.ini in its own folder.
const bool kSourcesOfTheJourney = (setenv("ODBCINI", "odbc.ini", 1), true);

class Walks : public FitterJourney {
 protected:
  // The control of the window that has the keys, by its role and name.
  std::string WithTheKeys(const Program& program, const Query& window) {
    std::string found;
    if (const auto shown = program.Find(window)) {
      shown->Walk([&](const Accessible& object, int) {
        // A list keeps its current entry marked as focused while the keys are elsewhere, and a
        // row of page tabs its current tab.
        const std::string role = object.Role();
        const bool entry = role == "list item" || role == "table cell" || role == "page tab";
        const auto holder = entry ? object.Parent() : std::nullopt;
        if (object.Focused() && (!entry || (holder && holder->Focused())))
          found = role + " \"" + object.Name() + "\"";
        return found.empty();
      });
    }
    return found;
  }

  // Presses Tab until the keys come back to the control that had them, and expects each control
  // on the way to be named in words; answers them in the order that Tab reached them.
  std::vector<std::string> WalkWithTab(const Program& program, const Query& window) {
    constexpr int kMostStops = 40;
    ExpectKeyboardIn(program, window);
    std::string now;
    ExpectState([&] { return !(now = WithTheKeys(program, window)).empty(); },
                "a control of " + window.name + " to have the keys");
    const std::string first = now;
    std::vector<std::string> reached{first};
    for (int stop = 0; stop < kMostStops; ++stop) {
      const std::string from = now;
      You().Key("Tab");
      ExpectState(
          [&] {
            now = WithTheKeys(program, window);
            return !now.empty() && now != from;
          },
          "Tab to take the keys on from " + from);
      if (now == first) return reached;
      reached.push_back(now);
      EXPECT_FALSE(now.ends_with(" \"\"")) << "Tab reached a control without a name: " << now;
    }
    ADD_FAILURE() << "Tab never came back to " << first;
    return reached;
  }

  // Presses Tab until `target` ("push button \"OK\"") has the keys.
  void TabTo(const Program& program, const Query& window, const std::string& target) {
    constexpr int kMostStops = 40;
    for (int stop = 0; stop < kMostStops; ++stop) {
      const std::string from = WithTheKeys(program, window);
      if (from == target) return;
      You().Key("Tab");
      ExpectState([&] { return WithTheKeys(program, window) != from; },
                  "Tab to take the keys on from " + from);
    }
    throw std::runtime_error("Tab never reached " + target);
  }

  // A data source "shop" with one table, for the query dialog.
  void MakeShop() {
    const auto database = Folder() / "shop.db";
    test::WriteFile(Folder() / "odbc.ini",
                    "[shop]\nDriver=SQLite3\nDatabase=" + database.string() + "\n");
    ASSERT_EQ(test::RunCommand("sqlite3 -bail '" + database.string() +
                               "' 'create table Orders(Id integer, Customer varchar(20)); "
                               "insert into Orders values(7, \"Ann\")'")
                  .status,
              0);
  }
};

// With a data source set up, the keys alone choose the table, go to the columns' page, tick
// them and keep the query; both pages are walked round with Tab.
TEST_F(Walks, TheQueryDialogsPagesByKeysAlone) {
  ASSERT_TRUE(kSourcesOfTheJourney);
  MakeShop();
  Program& kavolt = StartKavolt();
  Step("open the query dialog on the shop's source");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("newsheet S A B; db.wksname$ = S; db.dbsource$ = shop\n");
  Expect(kavolt, {"table", "S"});
  PickMenu(kavolt, {"Tools", "Database Query..."});
  const Query dialog{"dialog", "ODBC Dialog"};
  Expect(kavolt, dialog);
  Step("walk round the source page");
  WalkWithTab(kavolt, dialog);
  ExpectEveryControlNamed(kavolt);
  Step("choose the table with the keys");
  TabTo(kavolt, dialog, "list \"Table/View List\"");
  You().Key("space");
  Step("go to the columns' page with the keys");
  You().Key("ctrl+Tab");
  Expect(kavolt, {"push button", "Check All"});
  Step("walk round the columns' page");
  WalkWithTab(kavolt, dialog);
  ExpectEveryControlNamed(kavolt);
  Step("tick every column and keep the query, by the keys");
  TabTo(kavolt, dialog, "push button \"Check All\"");
  You().Key("space");
  TabTo(kavolt, dialog, "push button \"OK\"");
  You().Key("space");
  ExpectGone(kavolt, dialog);
  Step("import what the query reads");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("db.autosetcol = 1; db.open(); db.read()\n");
  EXPECT_EQ(Evaluate(kavolt, "S_Id[1]"), "7");
}

TEST_F(Walks, TheFittersBasicMode) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session", kGaussStart);
  Step("turn to basic mode");
  ClickOn(kavolt, {"push button", "Basic Mode"});
  Expect(kavolt, {"push button", "More..."});
  Step("hear the basic mode's controls");
  ExpectEveryControlNamed(kavolt);
}

TEST_F(Walks, Ddeclient) {
  Program& client = Start("ddeclient");
  const Query form{"dialog", "Kavolt DDE Demo"};
  Expect(client, form);
  Step("walk round the client");
  WalkWithTab(client, form);
  ExpectEveryControlNamed(client);
  Step("open the about box with the keys and hear it");
  TabTo(client, form, "push button \"About ddeclient...\"");
  You().Key("space");
  ExpectKeyboardIn(client, {"dialog", "About ddeclient"});
  ExpectEveryControlNamed(client);
  You().Key("Return");
  ExpectGone(client, {"dialog", "About ddeclient"});
}

TEST_F(Walks, Ddesample) {
  Program& sample = Start("ddesample");
  const Query form{"dialog", "Kavolt DDE"};
  Expect(sample, form);
  Step("walk round the sample");
  WalkWithTab(sample, form);
  ExpectEveryControlNamed(sample);
}

}  // namespace
}  // namespace kavolt::journey
