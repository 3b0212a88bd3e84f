#include <sstream>

#include "core/project/project.h"
#include "core/script/object_table.h"
#include "objects/db/sql/case_grid.h"
#include "objects/db/sql/criteria.h"
#include "support/data_source.h"
#include "support/manual_page.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr double M = kMissingValue;

class Db : public test::SessionTest {
 protected:
  Db() {
    test::DefineDataSources();
    test::RunSqlite(R"(
        create table Orders(Id integer, "Customer Name" varchar(300), "2004 Total" double);
        insert into Orders values (1, 'O''Brien', 2.5), (2, null, null), (3, '007', -1e10);
        create table "a_""b"(Day date, At time, Stamp timestamp, Stamp_2a timestamp, Stamp_2b timestamp);
        insert into "a_""b" values ('2001-05-07', '06:00:00', '2000-01-01 12:00:00', null, null),
                                   (null, null, null, '1970-01-01 00:00:00', null);
        create table "ax""b"(Other integer);
        create view Big as select Id, "Customer Name" from Orders where Id > 1;)");
    Run("newsheet S A Id C; db.dbsource$ = shop; db.open(); db.dbtable$ = Orders;"
        "db.wksname$ = S; db.autosetcol = 1");
  }

  void SetText(const char* member, std::string text) {
    core.Objects().SetText(member, std::move(text));
  }
};

// The cells of a table as the sqlite3 tool prints them, NULL as an empty text.
std::vector<std::vector<std::string>> SqliteCells(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(test::RunSqlite(".mode list\nselect * from " + table + ";"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line + '|');
    rows.emplace_back();
    for (std::string cell; std::getline(cells, cell, '|');) rows.back().push_back(cell);
  }
  return rows;
}

TEST_F(Db, ImportsNamesTypesAndCells) {
  Run("db.read()");
  const auto rows = SqliteCells("Orders");
  ASSERT_EQ(rows.size(), 3);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(Column("S_Id")[i], std::stod(rows[i][0]));
    EXPECT_EQ(Texts("S_Custome")[i], rows[i][1]);
    EXPECT_EQ(Column("S_N2004")[i], rows[i][2].empty() ? M : std::stod(rows[i][2]));
  }
  EXPECT_EQ(Data("S_Custome").Type(), abi::ColumnType::Text);
  EXPECT_EQ(Data("S_N2004").Type(), abi::ColumnType::Numeric);
  EXPECT_THAT(Column("S_Id"), ElementsAre(1, 2, 3));
  EXPECT_THAT(Texts("S_Custome"), ElementsAre("O'Brien", "", "007"));
  EXPECT_THAT(Column("S_N2004"), ElementsAre(2.5, M, -1e10));
  EXPECT_EQ(Data("S_N2004").label, "2004 Total");

  Run("db.dbr1 = 1; db.dbr2 = 1; db.r1 = 5; db.readrow()");
  EXPECT_THAT(Column("S_Id"), ElementsAre(1, 2, 3, M, 2));
  Run("newsheet T A B; db.wksname$ = T; db.r1 = 0; db.c1 = 2; db.dbcolname$ = 2004 Total; "
      "db.readcol()");
  EXPECT_THAT(Column("T_N2004"), ElementsAre(2.5, M, -1e10));
}

// A short name keeps seven characters, whatever their bytes, and then the core's readable form.
TEST_F(Db, ShortNamesAreCutInCharactersThenMadeReadable) {
  test::RunSqlite(R"(
      create table Fruit("Äpfelsaft x" integer, "abcde日x" integer, "日本語テスト" integer);
      insert into Fruit values (1, 2, 3);)");
  Run("newsheet F A B C; db.wksname$ = F; db.dbtable$ = Fruit; db.read()");
  EXPECT_THAT(Column("F_Apfelsa"), ElementsAre(1));
  EXPECT_THAT(Column("F_abcde_x"), ElementsAre(2));
  EXPECT_THAT(Column("F_______"), ElementsAre(3));
  EXPECT_EQ(Data("F_Apfelsa").label, "Äpfelsaft x");
}

TEST_F(Db, ImportsDatesAndAddsColumns) {
  SetText("db.dbtable", "a_\"b");
  EXPECT_THAT(ErrorOf("db.read()"), HasSubstr("error 3"));
  Run("db.read.autoaddcol = 1; db.read()");
  EXPECT_THAT(Texts("S_Day"), ElementsAre("2001-05-07", ""));
  EXPECT_THAT(Column("S_At"), ElementsAre(0.25, M));
  EXPECT_THAT(Column("S_Stamp"), ElementsAre(2451545 - 0.5, M));
  EXPECT_EQ(Data("S_Stamp").Type(), abi::ColumnType::Time);
  EXPECT_EQ(Data("S_Stamp_2").Type(), abi::ColumnType::Date);
  EXPECT_THAT(Column("S_Stamp_1"), ElementsAre(M, M));
  EXPECT_EQ(Run("db.getcolinfo(3); type $(db.getcolinfo.name$) $(db.getcolinfo.type)"),
            "Stamp 4\n");
}

TEST_F(Db, AStatementRunsOnce) {
  Run("db.dbsql$ = insert into Orders(Id) values (9); db.read()");
  EXPECT_EQ(test::RunSqlite("select count(*) from Orders;"), "4\n");
  EXPECT_EQ(Text("db.dbsql"), "");
  Run("db.dbsql$ = select 1; try db.readrow()");
  EXPECT_EQ(Text("db.dbsql"), "");
}

TEST_F(Db, ListsWithoutDisturbingTheConnection) {
  SetText("db.dbtable", "a_\"b");
  EXPECT_EQ(Run(R"(db.getsourcelist(); db.tabletype$ = view; db.gettablelist(); db.getcolslist()
                   type $(db.dbsourcelist1$) $(db.dbtablecount) $(db.dbtablelist1$) $(db.dbcolcount)
                   db.dbtable$ = Orders; db.read(); db.open(); db.read())"),
            "shop 1 Big 5\n");
  Run("db.dbsource$ = nowhere; try db.gettablelist(); db.dbpwd$ = hunter2");
  EXPECT_EQ(Number("db.dbtablecount"), 0);
  EXPECT_THAT(Run("db.="), Not(HasSubstr("hunter2")));
}

TEST_F(Db, AFailureGivesItsCodeAndLeavesTheWorksheet) {
  SetColumn("S_A", {7});
  const std::pair<const char*, const char*> cases[] = {
      {"db.dbsql$ = selec; db.read()", "error 2"},
      {"db.dbsql$ = select abs(-9223372036854775805 - Id) from Orders; db.read()", "error 2"},
      {"db.read(1)", "error 1"},
      {"db.dbc2 = 4; db.read(1)", "error 1"},
      {"db.readrow()", "error 3"},
      {"db.autosetcol = 0; db.read()", "error 4"},
      {"db.dbtable$ = None; db.getcolslist()", "error 2"},
      {"db.dbsource$ = \"shop;Database=other.db\"; db.open()", "error 1"},
      {"db.read()", "no connection is open"},
      {"db.wksname$ = None; db.read()", "error 779"},
      {"db.editsql()", "needs windows"},
  };
  for (const auto& [script, message] : cases)
    EXPECT_THAT(ErrorOf(script), HasSubstr(message)) << script;
  EXPECT_THAT(Column("S_A"), ElementsAre(7));
}

// The SQLite driver reads no braces, so a user name could otherwise name another database.
TEST_F(Db, ALoginAddsNoAttributes) {
  for (const char* user : {"x;Database=other.db", "{x};Database=other.db", "x}=y"}) {
    SetText("db.dbuid", user);
    EXPECT_EQ(Run("db.open(); type $(db.dbpath$)"), "shop.db\n") << user;
  }
  EXPECT_FALSE(std::filesystem::exists("other.db}"));
}

TEST_F(Db, ABuiltStatementIsStoredWholeAndImports) {
  db::CCaseGrid grid;
  grid.FillRows({"Id", "Customer Name"});
  grid.rows[1].criteria = db::NormalizeCriteria("O'Brien" + std::string(5000, '"'));
  grid.rows[0].alternative = db::NormalizeCriteria(">= 3");
  const std::string statement = grid.BuildStatement("Big").value();
  SetText("db.dbsql", statement);
  SetText("db.sqlcomment", "one\nshop\nOrders\n\ndrop table Orders");
  Run("db.dbtable$ = Big; db.savesql(2); db.reset(); db.loadsql(2)");
  EXPECT_EQ(Text("db.dbsql"), statement);
  db::CCaseGrid reopened;
  reopened.LoadFromStatement({"Id", "Customer Name"}, Text("db.dbsql"));
  EXPECT_EQ(reopened.rows, grid.rows);
  Run("db.wksname$ = S; db.autosetcol = 1; db.read()");
  EXPECT_THAT(Column("S_Id"), ElementsAre(3));

  SetText("db.dbsql", "SELECT \"Id\" FROM \"Big\" WHERE \"Gone\" = 1");
  EXPECT_THAT(ErrorOf("db.savesql(); db.loadsql()"),
              HasSubstr("error 1, there is no column 'Gone'"));
  EXPECT_THAT(ErrorOf("db.loadsql(5)"), HasSubstr("no query is stored"));
}

// Projects keep entry n under the character n places after the digit 0.
TEST_F(Db, EntriesBeyondNineGoOnInCharacters) {
  Run("db.dbsql$ = select Id from Orders; db.savesql(0); db.savesql(10)");
  const auto& frame = *core.GetProject().FindFrame(core::Project::kOwnFrame);
  EXPECT_TRUE(frame.contains("SQL0"));
  EXPECT_TRUE(frame.contains("SQL:"));
  EXPECT_FALSE(frame.contains("SQL10"));
  EXPECT_EQ(Run("db.reset(); db.loadsql(10); type $(db.dbsql$)"), "select Id from Orders\n");
  for (const char* script : {"db.savesql(79)", "db.loadsql(-1)"})
    EXPECT_THAT(ErrorOf(script), HasSubstr("from 0 to 78")) << script;
}

// tools/with-postgresql starts a server for this test, and tells it the port.
TEST(DbServer, ImportsFromPostgresql) {
  const char* port = std::getenv("KAVOLT_TEST_PGPORT");
  if (port == nullptr) GTEST_SKIP() << "run by `make test-postgresql`";
  test::Session session;
  test::DefineDataSources(
      "[server]\nDriver=PostgreSQL ANSI\nServername=127.0.0.1\nDatabase=postgres\nPort=" +
      std::string(port));
  session.Run(
      "newsheet S; db.dbsource$ = server; db.dbuid$ = kavolt; db.wksname$ = S;"
      "db.autosetcol = 1; db.read.autoaddcol = 1; db.dbpwd$ = wrong");
  EXPECT_THAT(session.ErrorOf("db.open()"), HasSubstr("error 1"));
  session.core.Objects().SetText("db.dbpwd", std::getenv("KAVOLT_TEST_PGPASSWORD"));
  session.Run(R"(db.open()
      db.dbsql$ = create table t_1(n numeric, b bigint, s text, at time, stamp timestamp); db.read()
      db.dbsql$ = insert into t_1 values (0.1, 2^40, repeat('x', 300), '18:00', '2000-01-01'), (null, 1, null, null, null) returning b, n
      db.read()
      db.dbtable$ = t_1; db.read(); db.getcolslist(); db.gettablelist())");
  EXPECT_THAT(session.Column("S_n"), ElementsAre(0.1, M));
  EXPECT_THAT(session.Column("S_b"), ElementsAre(0x1p40, 1));
  EXPECT_THAT(session.Texts("S_s"), ElementsAre(std::string(199, 'x'), ""));
  EXPECT_THAT(session.Column("S_at"), ElementsAre(0.75, M));
  EXPECT_THAT(session.Column("S_stamp"), ElementsAre(2451544, M));
  EXPECT_EQ(session.Run("type $(db.dbpath$) $(db.dbcolcount) $(db.dbtablelist1$)"),
            "postgres 5 t_1\n");

  session.Run("db.dbsql$ = select pg_terminate_backend(pg_backend_pid()); try db.read()");
  EXPECT_THAT(session.ErrorOf("db.read()"), HasSubstr("error 2"));
  EXPECT_THAT(session.Column("S_n"), ElementsAre(0.1, M));

  // The password goes in braces now, since it holds no semicolon.
  session.core.Objects().SetText("db.dbsql", "alter user kavolt password 'p}w=d{x'");
  session.Run("db.open(); db.read()");
  session.core.Objects().SetText("db.dbpwd", "p}w=d{x");
  EXPECT_EQ(session.Run("db.close(); db.open(); type $(db.dbpath$)"), "postgres\n");
}

class DbManual : public test::SessionTest {
 protected:
  DbManual() {
    test::DefineDataSources();
    test::RunSqlite(
        "create table Orders(Id integer, Customer varchar(20));"
        "insert into Orders values (1, 'abc'), (2, 'x');");
  }
};

TEST_F(DbManual, TheExampleRunsAsPrinted) {
  const std::string example = test::FirstCodeBlock(KAVOLT_DB_MANUAL);
  ASSERT_THAT(example, HasSubstr("db.read()"));
  Run(example);
  EXPECT_THAT(Column("S_Id"), ElementsAre(1, 2));
}

}  // namespace
}  // namespace kavolt
