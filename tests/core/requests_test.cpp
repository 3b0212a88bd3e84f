#include <gmock/gmock.h>

#include "support/session_test.h"

namespace kavolt {
namespace {

using abi::Request;
using testing::ElementsAre;

class Requests : public test::SessionTest {
 protected:
  Requests() {
    SetColumn("S_X", {10, kMissingValue, 30, 40});
    SetColumn("S_Y", {1, 2, kMissingValue, 4});
    y = host.FindDataset("s_y");
  }

  coreutil::HostLink host = core.Host();
  abi::DatasetHandle y;
};

TEST_F(Requests, ReadsAreRefusedWhereThereIsNoNumber) {
  EXPECT_EQ(host.ReadNumber(y, 1), 2);
  for (int row : {-1, 2, 4}) EXPECT_FALSE(host.ReadNumber(y, row));
  EXPECT_EQ(host.ReadPoint(y, 3)->x, 40);
  EXPECT_FALSE(host.ReadPoint(y, 1));
  EXPECT_EQ(host.ReadValueAtX(y, 25), 2.5);
  Data("S_Y").SetMasked(0, true);
  EXPECT_FALSE(host.ReadNumber(y, 0));
  EXPECT_FALSE(host.WriteNumber(y, 0, 7));
}

TEST_F(Requests, HandlesSurviveRenamingAndDeletion) {
  core::Worksheet& sheet = *core.GetProject().FindWorksheet("S");
  EXPECT_FALSE(host.FindDataset(""));
  EXPECT_FALSE(sheet.RenameColumn(2, "x"));
  ASSERT_TRUE(sheet.RenameColumn(2, "Z"));
  EXPECT_EQ(host.FindDataset("S_Z"), y);
  EXPECT_STREQ(y, "S_Z");
  sheet.RemoveColumn(2);
  EXPECT_FALSE(host.Ask(Request::CheckDataset, y));
  EXPECT_FALSE(host.WriteNumber(y, 0, 1));
}

TEST_F(Requests, ALoanIsTheRealMemoryAndTellsWhenItIsStale) {
  abi::Storage loan;
  auto* cells = host.Send<double*>(Request::LendStorage, y, &loan);
  cells[0] = 9;
  EXPECT_EQ(Number("S_Y[1]"), 9);
  EXPECT_FALSE(loan.IsStale());
  host.WriteNumber(y, 100000, 5);
  EXPECT_TRUE(loan.IsStale());
  EXPECT_EQ(cells[1], 2);
}

// A run of numbers leaves a column as the same numbers written a row at a time would, and a loan
// of its cells goes stale when the used rows change.
TEST_F(Requests, ARunOfNumbersIsWrittenAsEachRowWouldBe) {
  struct Case {
    const char* name;
    int first;
    std::vector<double> values;
    abi::RowRange used = {0, 4};
    abi::CellKind kind = abi::CellKind::Double;
    int masked = -1;
  };
  const Case cases[] = {
      {"inside", 1, {7, 8}},
      {"past the end, with a gap", 6, {7, kMissingValue, 9}},
      {"before the used rows", 0, {5}, {2, 4}},
      {"narrower cells", 2, {300.7, -70000, 1e12}, {0, 4}, abi::CellKind::Short},
      {"over a masked row", 0, {5, 6, 7}, {0, 4}, abi::CellKind::Double, 1},
      {"from before the first row", -2, {5, 6, 7}},
      {"nothing", 2, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    for (const char* name : {"T_ByRows", "T_ByRun"}) {
      SetColumn(name, {1, 2, 3, 4});
      Data(name).SetKind(test.kind);
      Data(name).SetRows(test.used);
      if (test.masked >= 0) Data(name).SetMasked(test.masked, true);
    }
    const abi::DatasetHandle byRows = host.FindDataset("T_ByRows");
    const abi::DatasetHandle byRun = host.FindDataset("T_ByRun");
    abi::Storage loan;
    host.Send(Request::LendStorage, byRun, &loan);

    bool allByRows = true;
    for (int i = 0; i < std::ssize(test.values); ++i) {
      allByRows = host.WriteNumber(byRows, test.first + i, test.values[i]) && allByRows;
    }
    EXPECT_EQ(host.WriteNumbers(byRun, test.first, test.values), allByRows);
    EXPECT_EQ(Data("T_ByRun").Rows(), Data("T_ByRows").Rows());
    EXPECT_EQ(Column("T_ByRun"), Column("T_ByRows"));
    if (Data("T_ByRun").Rows() != test.used) {
      EXPECT_TRUE(loan.IsStale());
    }
  }
}

TEST_F(Requests, TextsBecomeNumbersWhereTheyAreAndAreNeverLost) {
  for (const char* text : {" 1e3 ", "n/a", "--"}) host.WriteText(y, Data("S_Y").Rows().end, text);
  Data("S_Y").SetType(abi::ColumnType::Numeric);
  EXPECT_THAT(Texts("S_Y"), ElementsAre("1", "2", "", "4", "1000", "n/a", ""));
  EXPECT_EQ(host.ReadNumber(y, 4), 1000);

  Data("S_X").SetType(abi::ColumnType::Text);
  Data("S_X").SetText(0, "007");
  EXPECT_THAT(Texts("S_X"), ElementsAre("007", "", "30", "40"));
  Data("S_X").SetKind(abi::CellKind::Short);
  EXPECT_THAT(Column("S_X"), ElementsAre(7, 0, 30, 40));
  EXPECT_FALSE(Data("S_X").SetText(0, "n/a"));
}

TEST_F(Requests, RefusalsLeaveTheOutputAlone) {
  for (const char* text : {"", "--", "nobody"}) {
    double value = 7;
    EXPECT_FALSE(host.Ask(Request::Evaluate, text, &value));
    EXPECT_EQ(value, 7);
  }
  EXPECT_FALSE(host.Ask(Request::ReadNumber, y, nullptr));
  for (int unknown : {7, -1, 1 << 20}) EXPECT_FALSE(host.Ask(Request{unknown}));
}

// A fit sends the same records on every row; from the second on, the core answers them from its
// notes. Both kinds of answer must agree, refusals included.
TEST_F(Requests, AFormulaAndItsVariablesAnswerAlikeOnEveryRow) {
  abi::VariableSetting x{.value = 3};
  abi::PreparedText formula{"2*x + S_Y[1]*0 + k"};
  abi::PreparedText selfContained{"2*x + k"};
  Run("k = 0.25");
  for (double value : {3.0, -1.5, 1e300}) {
    x.value = value;
    ASSERT_TRUE(host.Ask(Request::SetVariable, "x", &x));
    EXPECT_NE(x.found, 0);
    EXPECT_EQ(Number("x"), value);
    for (abi::PreparedText* text : {&formula, &selfContained}) {
      double result = 0;
      ASSERT_TRUE(host.Ask(Request::EvaluatePrepared, text, &result)) << text->text;
      EXPECT_EQ(result, 2 * value + 0.25);
    }
  }
  // Only the second reads nothing but variables, which the core tells its caller.
  EXPECT_EQ(formula.readsOnlyVariables, 0);
  EXPECT_EQ(selfContained.readsOnlyVariables, 1);

  // A name that is no longer defined fails the kept formula, and the output stays as it was.
  ASSERT_TRUE(host.Ask(Request::UnlinkVariable, "k"));
  double result = 7;
  EXPECT_FALSE(host.Ask(Request::EvaluatePrepared, &selfContained, &result));
  EXPECT_EQ(result, 7);
  Run("k = 1");
  EXPECT_TRUE(host.Ask(Request::EvaluatePrepared, &selfContained, &result));
  EXPECT_EQ(result, 2 * 1e300 + 1);

  // A link goes to its place however often it is sent.
  double place = 0;
  abi::VariableSetting link{5, abi::kParameterLink, 1, &place};
  for (int pass = 0; pass < 2; ++pass) ASSERT_TRUE(host.Ask(Request::SetVariable, "p", &link));
  EXPECT_EQ(place, 5);
  Run("p = 6");
  EXPECT_EQ(place, 6);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

// The fitter asks for libraries that exist; the editor also for a scratch file yet to be made.
TEST_F(Requests, LocateGivesLibrariesAndUserFilesNeverTheWorkingFolder) {
  const auto user = core.UserFolder();
  test::WriteFile(user / "FitFunc/mine.so", "");
  test::WriteFile("here.so", "");  // the working folder
  EXPECT_EQ(host.AskText(Request::LocateLibrary, "mine"), (user / "FitFunc/mine.so").string());
  EXPECT_FALSE(host.AskText(Request::LocateLibrary, "here"));
  EXPECT_EQ(host.AskText(Request::LocateLibrary, "scratch.kgs"), (user / "scratch.kgs").string());
  for (const char* name : {"", "..", "a/b.kgs", "a\\b.kgs", "c:b.kgs", "/tmp/x"}) {
    EXPECT_FALSE(host.AskText(Request::LocateLibrary, name)) << name;
  }
}

}  // namespace
}  // namespace kavolt
