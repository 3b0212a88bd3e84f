// What components rely on when they hold on to what the core gave them.

#include <gmock/gmock.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "support/session_test.h"

namespace kavolt {
namespace {

using abi::Request;
using testing::ElementsAre;

using Words = std::array<std::int32_t, 4>;

Words WordsOf(const abi::Binding& binding) {
  return {binding.first, binding.end, binding.data.first, binding.data.end};
}

class Contract : public test::SessionTest {
 protected:
  Contract() {
    SetColumn("S_X", {10, 20, 30});
    SetColumn("S_Y", {1, 2, 3});
  }

  coreutil::HostLink host = core.Host();
};

// A binding record that still held what a caller had in it would make it flush a wrong range.
TEST_F(Contract, BindingFillsTheWholeRecordAndAnEmptyNameBindsNothing) {
  constexpr std::int32_t kStale = 0x5a5a5a5a;
  abi::Binding binding{kStale, kStale, {kStale, kStale}};
  Data("S_Y").SetRows({1, 3});
  const auto byName = host.Send<abi::DatasetHandle>(Request::FindDataset, "s_Y", &binding);
  EXPECT_STREQ(byName, "S_Y");
  EXPECT_EQ(WordsOf(binding), (Words{1, 3, 1, 3}));

  binding = {.first = 2, .end = kStale, .data = {kStale, kStale}};
  EXPECT_EQ(host.Send<abi::DatasetHandle>(Request::FindColumn, "s", &binding), byName);
  EXPECT_EQ(WordsOf(binding), (Words{1, 3, 1, 3}));

  for (const int column : {0, 3, -1}) {
    binding = {.first = column, .end = kStale, .data = {kStale, kStale}};
    EXPECT_EQ(host.Send<abi::DatasetHandle>(Request::FindColumn, "S", &binding), nullptr);
    EXPECT_EQ(WordsOf(binding), Words{}) << column;
  }
  binding = {kStale, kStale, {kStale, kStale}};
  EXPECT_EQ(host.Send<abi::DatasetHandle>(Request::FindDataset, "", &binding), nullptr);
  EXPECT_EQ(WordsOf(binding), Words{});
}

// Values keep handles for as long as they live, and compare them rather than names.
TEST_F(Contract, HandlesStayPutWhileDatasetsComeAndGo) {
  const abi::DatasetHandle y = host.FindDataset("S_Y");
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(core.Datasets().Create("More" + std::to_string(i)));
  EXPECT_EQ(host.FindDataset("s_y"), y);
  EXPECT_EQ(host.FindDataset("MORE2999"), host.FindDataset("more2999"));

  core.Datasets().Delete(*core.Datasets().Find("more7"));
  EXPECT_EQ(host.FindDataset("More7"), nullptr);
  const abi::DatasetHandle again = core.Datasets().Create("MORE7")->Handle();
  EXPECT_EQ(host.FindDataset("more7"), again);
  EXPECT_EQ(host.ReadNumber(y, 2), 3);
}

// A point is {row, y at offset 8, x at offset 16}; the fitter reads no other field.
TEST_F(Contract, APointNeedsBothItsXAndItsY) {
  static_assert(offsetof(abi::CellPoint, y) == 8 && offsetof(abi::CellPoint, x) == 16);
  Data("S_X").SetNumber(1, kMissingValue);
  std::byte record[24];
  std::memset(record, 0xff, sizeof record);
  const std::int32_t row = 2;
  std::memcpy(record, &row, sizeof row);
  ASSERT_TRUE(host.Ask(Request::ReadPoint, host.FindDataset("S_Y"), record));
  double y, x;
  std::memcpy(&y, record + 8, sizeof y);
  std::memcpy(&x, record + 16, sizeof x);
  EXPECT_EQ(std::pair(x, y), std::pair(30.0, 3.0));
  for (const int refused : {1, 3, -1})
    EXPECT_FALSE(host.ReadPoint(host.FindDataset("S_Y"), refused));
}

// A loan is the column's own memory, and what was lent stays readable until the column ends,
// whatever route changes the column meanwhile.
TEST_F(Contract, LentCellsOutliveGrowthAndConversion) {
  const abi::DatasetHandle y = host.FindDataset("S_Y");
  abi::Storage loan;
  const auto* lent = host.Send<const double*>(Request::LendStorage, y, &loan);
  ASSERT_EQ(loan.kind, abi::CellKind::Double);
  Run("S_Y[100000] = 1");
  Data("S_Y").SetKind(abi::CellKind::Float);
  EXPECT_TRUE(loan.IsStale());
  EXPECT_THAT(std::vector(lent, lent + 3), ElementsAre(1, 2, 3));

  const auto* floats = host.Send<const float*>(Request::LendStorage, y, &loan);
  EXPECT_EQ(std::pair(loan.kind, loan.count >= 100000), std::pair(abi::CellKind::Float, true));
  EXPECT_EQ(floats[99999], 1.0f);
  Data("S_Y").SetKind(abi::CellKind::Double);
  EXPECT_EQ(floats[2], 3.0f);
}

// Each row that a component appends takes constant time on the average: the cells are not copied
// again for every one.
TEST_F(Contract, AppendingMovesTheCellsRarely) {
  const abi::DatasetHandle y = host.FindDataset("S_Y");
  abi::Storage loan;
  const void* cells = host.Send<const void*>(Request::LendStorage, y, &loan);
  int moves = 0;
  for (int row = 3; row < 1'000'000; ++row) {
    ASSERT_TRUE(host.WriteNumber(y, row, row));
    if (loan.IsStale()) {
      const void* now = host.Send<const void*>(Request::LendStorage, y, &loan);
      moves += now != cells;
      cells = now;
    }
  }
  EXPECT_LE(moves, 20);
  EXPECT_EQ(host.ReadNumber(y, 999'999), 999'999);
}

}  // namespace
}  // namespace kavolt
