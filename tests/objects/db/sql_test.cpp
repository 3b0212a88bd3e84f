#include <gtest/gtest.h>

#include "objects/db/sql/case_grid.h"
#include "objects/db/sql/criteria.h"
#include "objects/db/sql/driver_message.h"

namespace kavolt::db {
namespace {

// Starring each copy of a short password would show where it stands: "connect f*iled".
TEST(DriverMessage, ShowsNoPartOfThePassword) {
  const struct {
    const char* message;
    const char* password;
    std::string_view shown;
  } cases[] = {
      {"connect failed", "a", kWithheldMessage},
      {"connect failed", "xyz", "connect failed"},
      {"bad string DSN=s;UID=u;PWD=secret;X=1", "secret", "bad string DSN=s;UID=u;PWD=***;X=1"},
      {"bad pwd={se;c}}ret}; then pwd=s2", "se;c}ret", "bad pwd=***; then pwd=***"},
      {"PWD={open", "op", "PWD=***"},
      {"PWD=secret; user secret unknown", "secret", kWithheldMessage},
      {"nothing of it", "", "nothing of it"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(WithoutPassword(each.message, each.password), each.shown) << each.message;
  }
}

TEST(Criteria, WhatIsTypedBecomesAValue) {
  const std::pair<const char*, const char*> cases[] = {
      {" ", ""},
      {"10", "=10"},
      {">= 10", ">=10"},
      {"<>a>b", "<>'a>b'"},
      {"\"abc\"", "='abc'"},
      {"a%", "like 'a%'"},
      {"O'Brien", "='O''Brien'"},
      {"'O''Brien'", "='O''Brien'"},
      {"'a' or 'b'", "='''a'' or ''b'''"},
      {"IS not Null", "IS not Null"},
      {"is null or 1=1", "='is null or 1=1'"},
      {"not like \"a%\"", "not like 'a%'"},
      {"like 'a'; drop table t", "like '''a''; drop table t'"},
      {"between -1.5 and 5", "between -1.5 and 5"},
      {"between \"Andy\" and \"x and y\"", "between 'Andy' and 'x and y'"},
  };
  for (const auto& [typed, sql] : cases) {
    EXPECT_EQ(NormalizeCriteria(typed), sql);
    EXPECT_EQ(NormalizeCriteria(sql), sql);
  }
}

TEST(CaseGrid, AStatementLoadsBackIntoTheSameRows) {
  const std::vector<std::string> names = {"ID", "ORDERID", "Unit Price", "a]b", "Order"};
  CCaseGrid grid;
  grid.FillRows(names);
  grid.SetNamingInfo({"me", "C:\\db`", ".", NamingInfo::Location::BeforeTable, "`"});
  grid.rows[0].import = false;
  grid.rows[1].criteria = "between 1 and 5";
  grid.rows[2].sort = CCaseGrid::Sort::Descending;
  grid.rows[3].criteria = "='x AND y OR z'";
  grid.rows[4].alternative = "is null";
  const std::string statement = grid.BuildStatement("T").value();
  EXPECT_EQ(statement,
            "SELECT ORDERID,[Unit Price],[a]]b],[Order] FROM `C:\\db```.`me`.`T`\r\n"
            "WHERE ORDERID between 1 and 5 AND [a]]b] ='x AND y OR z'\r\n"
            " OR [Order] is null\r\nORDER BY [Unit Price] DESC");

  CCaseGrid reopened;
  reopened.LoadFromStatement(names, statement);
  EXPECT_EQ(reopened.rows, grid.rows);
}

TEST(CaseGrid, ComposesNoBrokenStatement) {
  CCaseGrid grid;
  grid.FillRows({"a"});
  grid.rows[0].alternative = "=1";
  EXPECT_EQ(grid.BuildStatement("T"), "SELECT * FROM \"T\"\r\nWHERE a =1");
  grid.rows[0].import = false;
  EXPECT_EQ(grid.BuildStatement("T"), std::nullopt);
}

}  // namespace
}  // namespace kavolt::db
