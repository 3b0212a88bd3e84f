#include <sql.h>
#include <sqlext.h>

#include "comparison.h"
#include "support/data_source.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

void CreateTable() {
  test::DefineDataSources();
  test::RunSqlite(R"(create table T(a integer, b double, c double, d double, e varchar(20));
      insert into T select value, value/7.0, value*1.5, -value, 'row ' || value
      from generate_series(1, 200000);)");
}

void Import(benchmark::State& state) {
  test::Session session;
  CreateTable();
  session.Run(
      "newsheet S; db.dbsource$ = shop; db.open(); db.dbtable$ = T; db.wksname$ = S;"
      "db.autosetcol = 1; db.read.autoaddcol = 1");
  for (auto _ : state) session.Run("db.read()");
}

void FetchLoop(benchmark::State& state) {
  const test::Sandbox sandbox;
  CreateTable();
  SQLHENV environment;
  SQLHDBC connection;
  SQLAllocEnv(&environment);
  SQLAllocConnect(environment, &connection);
  SQLCHAR source[] = "shop", query[] = "SELECT * FROM T";
  SQLConnect(connection, source, SQL_NTS, nullptr, 0, nullptr, 0);
  for (auto _ : state) {
    SQLHSTMT statement;
    SQLAllocStmt(connection, &statement);
    if (!SQL_SUCCEEDED(SQLExecDirect(statement, query, SQL_NTS))) state.SkipWithError("no driver");
    double numbers[4];
    char text[200];
    SQLLEN indicator;
    for (int i = 0; i < 4; ++i)
      SQLBindCol(statement, i + 1, SQL_C_DOUBLE, &numbers[i], 0, &indicator);
    SQLBindCol(statement, 5, SQL_C_CHAR, text, sizeof text, &indicator);
    while (SQL_SUCCEEDED(SQLFetch(statement))) benchmark::DoNotOptimize(numbers);
    SQLFreeStmt(statement, SQL_DROP);
  }
  SQLDisconnect(connection);
  SQLFreeConnect(connection);
  SQLFreeEnv(environment);
}

const Comparison kImport("db: import 200,000 x 5", Import, "bare ODBC fetch loop", FetchLoop, 1.5);

}  // namespace
}  // namespace kavolt::bench
