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

}  // namespace
}  // namespace kavolt
