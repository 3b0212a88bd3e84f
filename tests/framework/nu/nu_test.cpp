#include <gmock/gmock.h>

#include "core/project/project.h"
#include "core/script/object_table.h"
#include "core/script/plugin_object.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class NuObject : public test::SessionTest {
 protected:
  NuObject() {
    core.Objects().Add("o", std::make_unique<core::PluginObject>(
                                core, "nusample", core::PluginObject::Protocol::Nudll));
  }
};

TEST_F(NuObject, ListsOwnMembersBeforeTheCommonOnes) {
  EXPECT_EQ(
      Run("o.count = -2.9; o.Flag = 7; o.title$ = \"a; b\"; o.v2$ = longer; o.="),
      "ADD()\n  "
      "ADD.SCALE\t1\nRESET()\nDIVIDE()\nTOUCH()\nREMEMBER()\nLOG()\nINSERT()\nRELABEL()\nWINDOW()\n"
      "COUNT\t-2\nFLAG\t1\nTITLE$\t\"a; b\"\nV1$\t\"\"\nV2$\t\"lon\"\n"
      "LISTERR()\nLASTERRID()\nERROR\t0\nWARNMSG\t0\nMSG$\t\"\"\n");
}

TEST_F(NuObject, FillsArgumentsFromExpressions) {
  Run("n = 3; o.add.scale = 10");
  EXPECT_EQ(Number("o.add(pow(n, 2), 1)"), 100);
  EXPECT_EQ(Number("o.add(,2)"), 20);
  EXPECT_EQ(Number("o.reset() + o.add(4)"), 4);
  EXPECT_THAT(ErrorOf("o.add(1,2,)"), StartsWith("o.add: error 900, too many arguments"));
  EXPECT_EQ(ErrorOf("o.add(m)"), "o.add: error 901, argument 1 cannot be M (unknown name M)");
  EXPECT_THAT(Run("o.listerr()"), StartsWith("AddMethod\t901\n\t0\n"));
}

TEST_F(NuObject, KeepsTheTenNewestErrorsAndTheLastNumber) {
  EXPECT_EQ(Run("try o.log(); o.listerr()"),
            "E\t11\nE\t10\nE\t9\nE\t8\nE\t7\nE\t6\nE\t5\nE\t4\nE\t3\nE\t2\n");
  EXPECT_THAT(Run("type $(o.lasterrid()) $(o.lasterrid()); o.listerr()"), StartsWith("11 11\n\t0"));
}

TEST_F(NuObject, ServesIndexedMembers) {
  EXPECT_EQ(Run(R"(o.insert("b"); o.insert("A"); o.insert("c"); o.insert("B")
                   type $(size(o.v)) $(o.v1$)$(o.v2$)$(o.v3$)$(o.v4$))"),
            "4 AbBc\n");
  EXPECT_EQ(ErrorOf("%A = o.v0$"), "o.v0: no such member");
  EXPECT_EQ(ErrorOf("%A = o.v5$"), "o.v5: refused");
  EXPECT_EQ(ErrorOf("o.v2000000000$ = x"), "o.v2000000000: refused");
  core.Objects().SetCount("o.v", 0);
  EXPECT_EQ(Number("size(o.v)"), 0);
}

TEST_F(NuObject, AnswersAndStatusWordFollowTheProtocol) {
  constexpr int kQuiet = 0x8000;
  const struct {
    int code;
    const char* method;
    const char* name;
    int answer, status;
  } cases[] = {
      {18, nullptr, "error", 1, -1},        {18, nullptr, "listerr", 0, -1},
      {2051, nullptr, "count", 2, -1},      {18 | kQuiet, nullptr, "count", 1, 0},
      {18 | kQuiet, nullptr, "none", 2, 1}, {18 | kQuiet, "add", "none", 2, 2},
      {18 | kQuiet, nullptr, "", 2, 0},     {3073 | kQuiet, "log", "", 1, 0},
      {3073 | kQuiet, "none", "", 2, 1},    {30 | kQuiet, nullptr, "count", 2, 0},
      {0x10012, nullptr, "count", 1, -1},   {99, nullptr, "count", 2, -1},
  };
  auto* entry = core.Plugin("nusample").Find<abi::ScriptObjectEntry>("NUDLL");
  const auto host = core.Host();
  for (const auto& each : cases) {
    double value = 0;
    std::int32_t status = 99;
    const auto answer = entry(0, each.method, each.name, &value, host.Callback(), each.code);
    entry(0, nullptr, "", &status, host.Callback(), 30);
    EXPECT_EQ(std::pair(int(answer), status), std::pair(each.answer, each.status))
        << each.code << ' ' << each.name;
  }
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(NuObject, ComputesOnWorksheetColumns) {
  SetColumn("S_A", {6, 1, kMissingValue});
  SetColumn("S_B", {3, 0, 2});
  Run("o.divide(s)");
  EXPECT_THAT(Column("S_Q"), ElementsAre(2, kMissingValue, kMissingValue));
  EXPECT_EQ(core.Datasets().All().size(), 3u);
  EXPECT_EQ(ErrorOf("o.divide(T)"), "o.divide: error 779, there is no worksheet 'T'");
}

TEST_F(NuObject, EndingABindingDropsNoRows) {
  SetColumn("S_A", {1, 2, 3});
  Run("o.touch(S_A)");
  EXPECT_THAT(Column("S_A"), ElementsAre(-1, 2, 3, -2));
  EXPECT_EQ(ErrorOf("o.touch(S_B)"), "o.touch: error 1000, there is no dataset 'S_B'");
}

TEST_F(NuObject, NamesLabelsAndTypesWorksheetColumns) {
  SetColumn("S_A", {1, 2, 3});
  SetColumn("S_B", {3, 0, 2});
  EXPECT_EQ(ErrorOf("o.relabel(s)"), "");
  EXPECT_THAT(Texts("S_Z"), ElementsAre("3", "0", "2", "n/a"));
  EXPECT_EQ(Data("S_Z").label, "from B");
  EXPECT_EQ(Data("S_Z").Type(), abi::ColumnType::Text);
  EXPECT_EQ(Data("S_N").label, "notes");
  EXPECT_EQ(ErrorOf("o.relabel(nosheet)"), "o.relabel: error 779, there is no worksheet 'NOSHEET'");
}

TEST_F(NuObject, ClipsTheWorkingRangeToTheRowsInUse) {
  SetColumn("S_A", {1, 2, 3});
  SetColumn("S_B", {4, 5, 6});
  EXPECT_EQ(ErrorOf("o.window(s_b)"), "");
  EXPECT_THAT(Column("S_B"), ElementsAre(4, 5, 6));
}

// A name is never cut short, as it would then name another column.
TEST_F(NuObject, BindsALongNameExactly) {
  SetColumn("Measurements2026_Tempera", {7});
  SetColumn("Measurements2026_Temperature", {1, 2});
  Run("o.touch(measurements2026_temperature)");
  EXPECT_THAT(Column("Measurements2026_Temperature"), ElementsAre(-1, 2, -2));
  EXPECT_THAT(Column("Measurements2026_Tempera"), ElementsAre(7));
}

TEST_F(NuObject, StoresLongTextsInTheProject) {
  EXPECT_EQ(ErrorOf("o.remember(" + std::string(20000, 'x') + ")"), "");
}

}  // namespace
}  // namespace kavolt
