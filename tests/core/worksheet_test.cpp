// Which X column each column of a worksheet takes its x values from.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/session_test.h"

namespace kavolt {
namespace {

using core::ColumnRole;

class WorksheetColumns : public test::SessionTest {
 protected:
  WorksheetColumns() { Run("newsheet S A B C"); }

  core::Worksheet& Sheet() { return *core.GetProject().FindWorksheet("S"); }

  // The name of each column's X column, "-" for none.
  std::vector<std::string> Xs() {
    std::vector<std::string> names;
    for (const auto& column : Sheet().Columns()) {
      const core::Dataset* x = column.data->XDataset();
      names.emplace_back(x != nullptr ? x->Name() : "-");
    }
    return names;
  }
};

// Columns before the first X take the first X; the others the nearest X on their left.
TEST_F(WorksheetColumns, TakeTheNearestXOnTheLeftAsTheyChange) {
  EXPECT_THAT(Xs(), testing::ElementsAre("-", "S_A", "S_A"));
  Sheet().SetRole(2, ColumnRole::X);
  EXPECT_THAT(Xs(), testing::ElementsAre("-", "-", "S_B"));
  Sheet().AddColumn("D", 2);
  EXPECT_THAT(Xs(), testing::ElementsAre("-", "S_A", "-", "S_B"));
  Sheet().SetRole(1, ColumnRole::Y);
  Sheet().AddColumn("E");
  EXPECT_THAT(Xs(), testing::ElementsAre("S_B", "S_B", "-", "S_B", "S_B"));
  Sheet().RemoveColumn(3);
  Sheet().AddColumn("F");
  EXPECT_THAT(Xs(), testing::ElementsAre("-", "-", "-", "-", "-"));
}

// A name that a component asks for becomes one that statements read, and one that reads stays.
TEST(ReadableColumnName, KeepsReadableNamesAndMendsTheOthers) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Wave", "Wave"},       {"N2004", "N2004"},     {"a_b1", "a_b1"}, {"Größe", "Grosse"},
      {"ÆØÅæøå", "AEOAaeoa"}, {"pH-Wert", "pH_Wert"}, {"a.b", "a_b"},   {"x'", "x_"},
      {"温度", "__"},         {"Gr\xC3", "Gr_"},      {"µ×2", "__2"},
  };
  for (const auto& [asked, given] : cases)
    EXPECT_EQ(core::ReadableColumnName(asked), given) << asked;
}

}  // namespace
}  // namespace kavolt
