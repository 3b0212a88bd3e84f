#include "objects/db/query/query_sheet.h"

#include "objects/db/query/query_pages.h"
#include "support/data_source.h"
#include "support/session_test.h"

namespace kavolt::db {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Column = QuerySheet::GridColumn;

class FakeHost : public SheetHost {
 public:
  void ShowMessage(std::string_view text, std::string_view caption) override {
    messages.push_back(std::string(caption) + ": " + std::string(text));
  }
  void ShowHelp(int topic) override { topics.push_back(topic); }
  void AddDataSource() override { ++administered; }

  std::vector<std::string> messages;
  std::vector<int> topics;
  int administered = 0;
};

class Sheet : public testing::Test {
 protected:
  Sheet() {
    test::DefineDataSources(
        "[empty]\nDriver=SQLite3\nDatabase=empty.db\n"
        "[unreachable]\nDriver=NoSuchDriver\n");
    test::RunSqlite(R"(
        create table Orders(Id integer, "Unit Price" double, Customer varchar(20));
        create table Parts(Code text);
        create view Big as select Id from Orders;)");
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& row : sheet.Grid().rows) names.push_back(row.name);
    return names;
  }

  static int SourceIndex(const QuerySheet& sheet, std::string_view name) {
    const auto& sources = sheet.Sources();
    for (std::size_t i = 0; i < sources.size(); ++i) {
      if (sources[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }

  test::Sandbox sandbox;
  DbState db;
  FakeHost host;
  QuerySheet sheet{db, host};
};

TEST_F(Sheet, OpensOnTheStoredChoiceOrTheFirstEntries) {
  db.source.SetText("SHOP");
  db.table.SetText("parts");
  sheet.InitSourcePage();
  EXPECT_FALSE(sheet.OkEnabled());
  ASSERT_GE(sheet.SelectedSource(), 0);
  EXPECT_EQ(sheet.Sources()[sheet.SelectedSource()].name, "shop");
  EXPECT_THAT(sheet.Tables(), ElementsAre("Orders", "Parts"));
  EXPECT_EQ(sheet.Tables()[sheet.SelectedTable()], "Parts");
  EXPECT_THAT(db.connectionMemory, HasSubstr("shop.db"));
  EXPECT_THAT(host.messages, IsEmpty());

  sheet.ChooseView(true);
  EXPECT_THAT(sheet.Tables(), ElementsAre("Big"));
  EXPECT_EQ(sheet.SelectedTable(), 0);

  DbState other;
  other.source.SetText("none such");
  other.tableType.SetText("view");
  QuerySheet second(other, host);
  second.InitSourcePage();
  EXPECT_TRUE(second.ViewChosen());
  EXPECT_EQ(second.SelectedSource(), 0);
}

TEST_F(Sheet, ComposesTheStatementFromTheGrid) {
  db.source.SetText("shop");
  db.table.SetText("Orders");
  sheet.InitSourcePage();
  EXPECT_THAT(Names(), ElementsAre("", "", "", "", "", "", "", "", "", ""));
  ASSERT_TRUE(sheet.LeaveSourcePage());
  sheet.ActivateColumnPage();
  EXPECT_TRUE(sheet.OkEnabled());
  EXPECT_THAT(Names(), ElementsAre("Id", "Unit Price", "Customer"));

  sheet.ToggleImport(2);
  sheet.ChooseSort(0, CCaseGrid::Sort::Descending);
  sheet.ChooseSort(1, CCaseGrid::Sort::Ascending);
  sheet.EndConditionEdit(0, Column::Criteria, "abc");
  sheet.EndConditionEdit(1, Column::Or, "x' OR '1'='1");
  EXPECT_EQ(sheet.Grid().rows[0].criteria, "='abc'");
  EXPECT_EQ(sheet.Grid().rows[0].sort, CCaseGrid::Sort::None);
  ASSERT_TRUE(sheet.Confirm());
  EXPECT_EQ(db.statement.Text(),
            "SELECT Id,[Unit Price] FROM \"Orders\"\r\nWHERE Id ='abc'\r\n"
            " OR [Unit Price] ='x'' OR ''1''=''1'\r\nORDER BY [Unit Price]");
  EXPECT_EQ(db.tableType.Text(), "TABLE");

  // Activating again on the same choice keeps what the grid holds.
  sheet.ActivateColumnPage();
  EXPECT_FALSE(sheet.Grid().rows[2].import);

  // Reopened, the sheet reads the statement back.
  QuerySheet again(db, host);
  again.InitColumnPage();
  EXPECT_FALSE(again.Grid().rows[2].import);
  EXPECT_EQ(again.Grid().rows[1].sort, CCaseGrid::Sort::Ascending);
}

TEST_F(Sheet, RefusesAStatementWithoutColumns) {
  db.statement.SetText("SELECT * FROM Parts");
  sheet.InitSourcePage();
  sheet.SelectSource(SourceIndex(sheet, "shop"));
  sheet.SelectTable(1);
  sheet.ActivateColumnPage();
  sheet.CheckAll(false);
  EXPECT_FALSE(sheet.Confirm());
  EXPECT_THAT(host.messages, ElementsAre(HasSubstr("at least one column")));
  EXPECT_EQ(db.statement.Text(), "SELECT * FROM Parts");
  sheet.CheckAll(true);
  ASSERT_TRUE(sheet.Confirm());
  EXPECT_EQ(db.statement.Text(), "SELECT * FROM \"Parts\"");

  // However long the conditions make it, the statement is kept whole.
  const std::string value(5000, 'v');
  sheet.EndConditionEdit(0, Column::Criteria, value);
  ASSERT_TRUE(sheet.Confirm());
  EXPECT_EQ(db.statement.Text(), "SELECT * FROM \"Parts\"\r\nWHERE Code ='" + value + "'");
}

TEST_F(Sheet, CancelPutsBackWhatTheSheetChanged) {
  db.source.SetText("elsewhere");
  db.table.SetText("T");
  db.tableType.SetText("VIEW");
  db.connectionMemory = "DSN=elsewhere;";
  db.statement.SetText("SELECT a FROM T");
  QuerySheet sheet(db, host);
  sheet.InitSourcePage();
  sheet.SelectSource(SourceIndex(sheet, "shop"));
  sheet.ChooseView(false);
  sheet.ActivateColumnPage();
  EXPECT_EQ(db.source.Text(), "shop");
  EXPECT_EQ(db.table.Text(), "Orders");
  EXPECT_EQ(db.tableType.Text(), "TABLE");
  sheet.Cancel();
  EXPECT_EQ(db.source.Text(), "elsewhere");
  EXPECT_EQ(db.table.Text(), "T");
  EXPECT_EQ(db.tableType.Text(), "VIEW");
  EXPECT_EQ(db.connectionMemory, "DSN=elsewhere;");
  EXPECT_EQ(db.statement.Text(), "SELECT a FROM T");
}

TEST_F(Sheet, ReportsSourcesAndTablesThatCannotBeListed) {
  sheet.InitSourcePage();
  sheet.SelectSource(SourceIndex(sheet, "unreachable"));
  EXPECT_THAT(sheet.Tables(), IsEmpty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0], HasSubstr("Error: "));
  EXPECT_THAT(host.messages[0], HasSubstr("Driver Manager"));

  // A source without tables: the column page has nothing to open.
  sheet.SelectSource(SourceIndex(sheet, "empty"));
  sheet.ActivateColumnPage();
  EXPECT_EQ(db.table.Text(), "");
  EXPECT_EQ(host.messages.back(), "Error!: Can Not Open The Table!");
  EXPECT_EQ(sheet.Grid().rows.size(), QuerySheet::kEmptyRows);
  const std::size_t shown = host.messages.size();
  sheet.ActivateColumnPage();  // the same choice is not listed again
  EXPECT_EQ(host.messages.size(), shown);

  sheet.AddSource();
  EXPECT_EQ(host.administered, 1);
  EXPECT_EQ(sheet.Sources()[sheet.SelectedSource()].name, "empty");
  sheet.Help(SheetPage::Columns);
  EXPECT_THAT(host.topics, ElementsAre(23601));
}

// Rows that are no table's columns compose no statement: the stored one stays.
TEST_F(Sheet, RefusesToConfirmWithoutTheColumnsOfATable) {
  db.source.SetText("shop");
  db.table.SetText("Gone");
  db.statement.SetText("SELECT Id FROM Gone");
  sheet.InitSourcePage();
  sheet.InitColumnPage();
  ASSERT_TRUE(sheet.Grid().rows.empty());
  EXPECT_FALSE(sheet.Confirm());

  sheet.SelectSource(SourceIndex(sheet, "empty"));
  sheet.ActivateColumnPage();
  ASSERT_EQ(sheet.Grid().rows.size(), QuerySheet::kEmptyRows);
  EXPECT_FALSE(sheet.Confirm());
  EXPECT_EQ(db.statement.Text(), "SELECT Id FROM Gone");
  EXPECT_EQ(host.messages.back(), "Error!: Can Not Open The Table!");

  // Once a table's columns are listed, OK composes again.
  sheet.SelectSource(SourceIndex(sheet, "shop"));
  sheet.ActivateColumnPage();
  ASSERT_TRUE(sheet.Confirm());
  EXPECT_EQ(db.statement.Text(), "SELECT * FROM \"Orders\"");
}

TEST_F(Sheet, KeepsToTheFirstPageWithoutASource) {
  setenv("ODBCINI", "/nonexistent/odbc.ini", 1);
  sheet.InitSourcePage();
  EXPECT_FALSE(sheet.LeaveSourcePage());
  EXPECT_THAT(host.messages, ElementsAre("Error: You need to first add a data source"));
}

class QuietFormHost : public platform::forms::FormHost {
 public:
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view, std::string_view,
                         std::span<const std::string_view>) override {
    return std::nullopt;
  }
  void Close(int) override {}
  void Focus(int) override {}
  void Beep() override {}
};

// The windows tell a page of focus changes too; only a click is a press of its buttons.
TEST_F(Sheet, PagesActOnClicksAloneNotOnFocusChanges) {
  using platform::forms::Notification;
  platform::forms::Form form;
  QuietFormHost formHost;
  SourcePage sources(sheet);
  ColumnPage columns(sheet);
  int gridShown = 0;
  columns.OnGridChanged([&] { ++gridShown; });
  for (platform::forms::Presenter* page : {static_cast<platform::forms::Presenter*>(&sources),
                                           static_cast<platform::forms::Presenter*>(&columns)}) {
    page->Attach(&form, &formHost);
  }
  for (Notification notification : {Notification::FocusGained, Notification::FocusLost}) {
    sources.OnCommand(kAddSource, notification);
    columns.OnCommand(kCheckAll, notification);
    columns.OnCommand(kUncheckAll, notification);
  }
  EXPECT_EQ(host.administered, 0);
  EXPECT_EQ(gridShown, 0);
  sources.OnCommand(kAddSource, Notification::Clicked);
  columns.OnCommand(kCheckAll, Notification::Clicked);
  EXPECT_EQ(host.administered, 1);
  EXPECT_EQ(gridShown, 1);
}

}  // namespace
}  // namespace kavolt::db
