// The query dialog as a person builds a query with it, from the application's Tools menu.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

// The data sources that a journey's programs see are those of the odbc.ini in its own folder.
const bool kSourcesOfTheJourney = (setenv("ODBCINI", "odbc.ini", 1), true);

class QueryDialogUse : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    const auto database = Folder() / "shop.db";
    test::WriteFile(Folder() / "odbc.ini",
                    "[shop]\nDriver=SQLite3\nDatabase=" + database.string() + "\n");
    test::WriteFile(Folder() / "shop.sql",
                    "create table Orders(Id integer, Customer varchar(20));"
                    "insert into Orders values (1, 'abc'), (2, 'x'), (3, 'abc');"
                    "create table Parts(Code text);"
                    "create table Stock(Part text, Price real, Shelf integer, Note text);"
                    "insert into Stock values ('bolt', 0.25, 7, 'a'), ('nut', 0.125, 3, 'b'), "
                    "('gear', 12.5, 11, 'c'), ('axle', 40, 2, 'd');"
                    "create view Cheap as select Part from Stock where Price < 1;");
    ASSERT_EQ(test::RunCommand("sqlite3 -bail '" + database.string() + "' <'" +
                               (Folder() / "shop.sql").string() + "'")
                  .status,
              0);
  }

  // kavolt with the query dialog open from the Tools menu, for the worksheet S made by `sheet`.
  Program& OpenDialog(const std::string& sheet) {
    Program& kavolt = StartKavolt();
    Step("name the worksheet and the source");
    FocusOn(kavolt, {"text", "Statement"});
    You().Type(sheet + "; db.wksname$ = S; db.autosetcol = 1; db.dbsource$ = shop\n");
    Expect(kavolt, {"table", "S"});
    PickMenu(kavolt, {"Tools", "Database Query..."});
    Expect(kavolt, {"dialog", "ODBC Dialog"});
    return kavolt;
  }

  // The Import cell of a column's row in the column grid: the cell after its name.
  static Accessible TickOf(const Accessible& grid, const std::string& column) {
    const std::vector<Accessible> cells = grid.Children();
    const auto name = std::ranges::find(cells, column, &Accessible::Name);
    return name != cells.end() && name + 1 != cells.end() ? *(name + 1) : Accessible();
  }

  void Import(const Program& kavolt) {
    Step("import");
    FocusOn(kavolt, {"text", "Statement"});
    You().Type("db.open(); db.read()\n");
  }
};

TEST_F(QueryDialogUse, AQueryBuiltInTheDialogIsWhatTheImportReads) {
  ASSERT_TRUE(kSourcesOfTheJourney);
  Program& kavolt = OpenDialog("newsheet S A B");
  Step("choose the table");
  ClickOn(kavolt, {"list item", "Orders"});
  EXPECT_FALSE(Expect(kavolt, {"push button", "OK", "ODBC Dialog"}).Enabled());
  Picture(kavolt, {"dialog", "ODBC Dialog"}, "query-dialog-sources");
  ClickOn(kavolt, {"page tab", "Select Case"});
  Expect(kavolt, {"push button", "Check All"});
  Step("the page says that OK keeps the query, and how to import it");
  Expect(kavolt, {"label",
                  "OK keeps this query in db.dbsql$ for the next import: db.open(); "
                  "db.read() imports it into db.wksname$."});
  Picture(kavolt, {"dialog", "ODBC Dialog"}, "query-dialog-columns");

  Step("confirm with no column ticked");
  ClickOn(kavolt, {"push button", "Uncheck All"});
  ClickOn(kavolt, {"push button", "OK", "ODBC Dialog"});
  ExpectKeyboardIn(kavolt, {"alert", ""});
  You().Key("Return");
  ExpectGone(kavolt, {"alert", ""});

  Step("tick every column and confirm");
  ClickOn(kavolt, {"push button", "Check All"});
  ClickOn(kavolt, {"push button", "OK", "ODBC Dialog"});
  ExpectGone(kavolt, {"dialog", "ODBC Dialog"});
  Import(kavolt);
  EXPECT_EQ(Evaluate(kavolt, "S_Id[1] + 10 * S_Id[2] + 100 * S_Id[3]"), "321");
}

// The person ticks two of a table's columns in the grid and imports them: the sheet holds what
// the database holds, as sqlite3 reads it from the same file.
TEST_F(QueryDialogUse, TwoColumnsTickedInTheGridAreImportedAsTheDatabaseHoldsThem) {
  ASSERT_TRUE(kSourcesOfTheJourney);
  Program& kavolt = OpenDialog("newsheet S A B");
  Step("choose the table and two of its columns");
  ClickOn(kavolt, {"list item", "Stock"});
  ClickOn(kavolt, {"page tab", "Select Case"});
  ClickOn(kavolt, {"push button", "Uncheck All"});
  // Price's tick, then Shelf's in the row below: Space ticks the cell that has the keyboard.
  const Accessible grid = Expect(kavolt, {"table", "Columns"});
  const auto tickOf = [&](const std::string& column) { return TickOf(grid, column); };
  const Box import =
      PlaceInSight(kavolt, Expect(kavolt, {"table column header", "Import"}), "the Import heading");
  const Box priceRow = PlaceInSight(kavolt, tickOf("Price"), "Price's tick");
  You().Click(import.CentreX(), priceRow.CentreY());
  ExpectState([&] { return grid.Focused(); }, "the grid to take keys");
  You().Key("space");
  ExpectState([&] { return tickOf("Price").Checked(); }, "Price ticked");
  You().Key("Down");
  You().Key("space");
  ExpectState([&] { return tickOf("Shelf").Checked(); }, "Shelf ticked");
  ClickOn(kavolt, {"push button", "OK", "ODBC Dialog"});
  ExpectGone(kavolt, {"dialog", "ODBC Dialog"});

  Import(kavolt);
  const test::CommandResult stored =
      test::RunCommand("sqlite3 -separator ' ' '" + (Folder() / "shop.db").string() +
                       "' 'select Price, Shelf from Stock'");
  ASSERT_EQ(stored.status, 0);
  std::istringstream rows(stored.output);
  int count = 0;
  for (std::string price, shelf; rows >> price >> shelf;) {
    ++count;
    const std::string row = "[" + std::to_string(count) + "]";
    EXPECT_EQ(Evaluate(kavolt, "S_Price" + row + " == " + price), "1") << "row " << count;
    EXPECT_EQ(Evaluate(kavolt, "S_Shelf" + row), shelf) << "row " << count;
  }
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Evaluate(kavolt, "size(S_Price) * 10 + size(S_Shelf)"), "44");
  EXPECT_EQ(Evaluate(kavolt, "exist(S_Part) + exist(S_Note)"), "0");
}

// View lists the views in place of the tables, and a view is imported as a table is.
TEST_F(QueryDialogUse, AViewChosenUnderViewIsImported) {
  ASSERT_TRUE(kSourcesOfTheJourney);
  Program& kavolt = OpenDialog("newsheet S A");
  Expect(kavolt, {"list item", "Orders"});
  Step("list the views");
  ClickOn(kavolt, {"radio button", "View"});
  ClickOn(kavolt, {"list item", "Cheap"});
  ExpectGone(kavolt, {"list item", "Orders"});
  ClickOn(kavolt, {"page tab", "Select Case"});
  Expect(kavolt, {"table cell", "Part"});
  ClickOn(kavolt, {"push button", "OK", "ODBC Dialog"});
  ExpectGone(kavolt, {"dialog", "ODBC Dialog"});
  Import(kavolt);
  const test::CommandResult stored = test::RunCommand(
      "sqlite3 '" + (Folder() / "shop.db").string() + "' 'select Part from Cheap'");
  ASSERT_EQ(stored.status, 0);
  EXPECT_EQ(stored.output, "bolt\nnut\n");
  EXPECT_EQ(Evaluate(kavolt, "S_Part[1]$") + "\n" + Evaluate(kavolt, "S_Part[2]$") + "\n",
            stored.output);
  EXPECT_EQ(Evaluate(kavolt, "size(S_Part)"), "2");
}

// In the column grid the arrows move among the cells, and Tab and Shift+Tab leave it for the
// page's buttons, which the keys press; a Sort cell opens its choices on Space.
TEST_F(QueryDialogUse, TheKeysLeaveTheColumnGridForItsButtonsAndSortInIt) {
  ASSERT_TRUE(kSourcesOfTheJourney);
  Program& kavolt = OpenDialog("newsheet S A B");
  Step("choose the table and go to its columns");
  ClickOn(kavolt, {"list item", "Orders"});
  ClickOn(kavolt, {"page tab", "Select Case"});
  const Accessible grid = Expect(kavolt, {"table", "Columns"});
  const auto tickOf = [&](const std::string& column) { return TickOf(grid, column); };
  ClickOn(kavolt, {"table cell", "Id"});
  ExpectState([&] { return grid.Focused(); }, "the grid to take keys");

  Step("Shift+Tab leaves the grid for Uncheck All, which Space presses");
  You().Key("shift+Tab");
  ExpectKeyboardIn(kavolt, {"push button", "Uncheck All"});
  You().Key("space");
  ExpectState([&] { return !tickOf("Id").Checked() && !tickOf("Customer").Checked(); },
              "every column unticked");
  Step("Shift+Tab goes on to Check All");
  You().Key("shift+Tab");
  ExpectKeyboardIn(kavolt, {"push button", "Check All"});
  You().Key("space");
  ExpectState([&] { return tickOf("Id").Checked() && tickOf("Customer").Checked(); },
              "every column ticked");

  Step("Tab comes back into the grid and goes on out of it");
  You().Key("Tab");
  ExpectKeyboardIn(kavolt, {"push button", "Uncheck All"});
  You().Key("Tab");
  ExpectState([&] { return grid.Focused(); }, "the grid to take keys again");
  You().Key("Tab");
  ExpectState([&] { return !grid.Focused(); }, "Tab to leave the grid");
  EXPECT_FALSE(Expect(kavolt, {"push button", "Check All"}).Focused());
  EXPECT_FALSE(Expect(kavolt, {"push button", "Uncheck All"}).Focused());

  Step("sort by Id, descending, with the keys");
  You().Key("shift+Tab");
  ExpectState([&] { return grid.Focused(); }, "Shift+Tab to come back into the grid");
  You().Key("ctrl+Home");  // the first row's name
  You().Key("Right");
  You().Key("Right");  // its Sort cell
  // The list opens over the rows below; it is a popup, which the bus does not list, so the
  // person sees it cover the Customer row's Sort cell.
  const Box sortColumn = Expect(kavolt, {"table column header", "Sort"}).Place().value();
  const Box customer = Expect(kavolt, {"table cell", "Customer"}).Place().value();
  const auto below = [&] {
    std::vector<std::uint32_t> colours;
    for (int x = sortColumn.x + 2; x < sortColumn.x + sortColumn.width - 2; ++x)
      colours.push_back(Screen().ColourAt(x, customer.CentreY()));
    return colours;
  };
  const std::vector<std::uint32_t> closed = below();
  You().Key("space");  // the list opens on the cell's choice, the first for a row not sorted
  ExpectState([&] { return below() != closed; }, "the list of sorts to open");
  You().Key("Down");
  You().Key("Return");
  ClickOn(kavolt, {"push button", "OK", "ODBC Dialog"});
  ExpectGone(kavolt, {"dialog", "ODBC Dialog"});
  Import(kavolt);
  EXPECT_EQ(Evaluate(kavolt, "S_Id[1] + 10 * S_Id[2] + 100 * S_Id[3]"), "123");
}

}  // namespace
}  // namespace kavolt::journey
