// The query dialog as a person builds a query with it, from the application's Tools menu.
#include <cstdlib>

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
                    "create table Parts(Code text);");
    ASSERT_EQ(test::RunCommand("sqlite3 -bail '" + database.string() + "' <'" +
                               (Folder() / "shop.sql").string() + "'")
                  .status,
              0);
  }
};

TEST_F(QueryDialogUse, AQueryBuiltInTheDialogIsWhatTheImportReads) {
  ASSERT_TRUE(kSourcesOfTheJourney);
  Program& kavolt = StartKavolt();
  Step("name the worksheet and the source");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("newsheet S A B; db.wksname$ = S; db.autosetcol = 1; db.dbsource$ = shop\n");
  Expect(kavolt, {"table", "S"});
  PickMenu(kavolt, {"Tools", "Database Query..."});
  Expect(kavolt, {"dialog", "ODBC Dialog"});
  Step("choose the table");
  ClickOn(kavolt, {"list item", "Orders"});
  EXPECT_FALSE(Expect(kavolt, {"push button", "OK", "ODBC Dialog"}).Enabled());
  Picture(kavolt, {"dialog", "ODBC Dialog"}, "query-dialog-sources");
  ClickOn(kavolt, {"page tab", "Select Case"});
  Expect(kavolt, {"push button", "Check All"});
  Picture(kavolt, {"dialog", "ODBC Dialog"}, "query-dialog-grid");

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
  Step("import");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("db.open(); db.read()\n");
  EXPECT_EQ(Evaluate(kavolt, "S_Id[1] + 10 * S_Id[2] + 100 * S_Id[3]"), "321");
}

}  // namespace
}  // namespace kavolt::journey
