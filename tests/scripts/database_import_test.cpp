// Imports from a SQLite database through `scrivel`, as a user runs a script, and reads back what
// the worksheet got by the statements of the same script.
#include <gmock/gmock.h>

#include "support/data_source.h"
#include "support/sandbox.h"

namespace kavolt {
namespace {

// Runs a script with scrivel on the data source "shop", and answers what it printed on its results
// log; its errors go to the test's own output, where a sanitized run also writes its summary.
test::CommandResult RunScrivel(const std::string& script) {
  test::WriteFile("import.kgs", script);
  return test::RunCommand(test::ProgramPath("scrivel").string() + " --user-dir u import.kgs");
}

constexpr const char* kImport = R"(newsheet S A
db.dbsource$ = shop; db.open()
db.dbtable$ = Spectrum; db.wksname$ = S
db.autosetcol = 1; db.read.autoaddcol = 1
db.read()
)";

// Each column is named after the first word of the database's name for it and labelled with the
// whole name; a name that statements could not read becomes one they can.
TEST(DatabaseImport, ColumnsGetTheWholeNameAsLabelAndANameThatReads) {
  test::Sandbox sandbox;
  test::DefineDataSources();
  test::RunSqlite(R"(
      create table Spectrum("Wave length nm" double, "Größe" double, "pH-Wert" double);
      insert into Spectrum values (500.5, 2.5, 7.25), (600.75, 3.5, 6.5);)");
  const std::string names =
      test::RunSqlite(".mode list\nselect name from pragma_table_info('Spectrum');");
  const std::string values = test::RunSqlite(".mode list\nselect * from Spectrum;");

  const auto result = RunScrivel(std::string(kImport) + R"(
for (i=1; i<=3; i+=1) { type $(wks.col$(i).label$) }
for (i=1; i<=2; i+=1) { type $(S_Wave[i])|$(S_Grosse[i])|$(S_pH_Wert[i]) }
)");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, names + values);
}

}  // namespace
}  // namespace kavolt
