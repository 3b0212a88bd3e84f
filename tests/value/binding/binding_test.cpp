#include "support/session_test.h"
#include "value/binding/dataset_arithmetic.h"
#include "value/binding/dataset_pair.h"
#include "value/module.h"

namespace kavolt::value {
namespace {

using abi::RowRange;
using testing::ElementsAre;

constexpr double M = kMissingValue;

class Binding : public test::SessionTest {
 protected:
  Binding() { Host() = core.Host(); }
  ~Binding() override { Host() = {}; }
};

TEST_F(Binding, EndsByExtendingTheRangeAndTellingTheCore) {
  SetColumn("S_A", {1, 2});
  Data("S_A").usage.shown = RowRange{1, 2};
  {
    CNamedDataset column("s_a");
    EXPECT_EQ(Data("S_A").usage.shown, (RowRange{0, 2}));
    EXPECT_TRUE(column.SetValue(3, 4));
    Data("S_A").SetNumber(4, 5);
  }
  EXPECT_THAT(Column("S_A"), ElementsAre(1, 2, M, 4, 5));
  EXPECT_EQ(Data("S_A").usage.changes,
            abi::ChangeNotice::kModified | abi::ChangeNotice::kRangeGrew);
  EXPECT_EQ(Data("S_A").usage.shown, (RowRange{1, 2}));
}

TEST_F(Binding, AnEmptyRangeStaysEmpty) {
  SetColumn("S_A", {1, 2, 3});
  EXPECT_TRUE(CNamedDataset("S_A").SetRange({2, 2}));
  EXPECT_EQ(Data("S_A").Rows(), (RowRange{2, 2}));

  CNamedDataset column("S_A");
  column.SetFormat(7);
  EXPECT_FALSE(column.SetRange({0, 3}));
}

TEST_F(Binding, ArithmeticKeepsMissingValuesAndCleansUp) {
  SetColumn("S_A", {6, M, 1});
  SetColumn("S_B", {3, 1, 0});
  CNamedDataset a("S_A");
  const auto quotient = Combine(a, Arithmetic::Divide, CNamedDataset("S_B"));
  EXPECT_TRUE(CombineInPlace(*quotient, Arithmetic::Add, 1));
  EXPECT_TRUE(AssignFrom(a, *quotient));
  EXPECT_THAT(Column("S_A"), ElementsAre(3, M, M));
  EXPECT_EQ(core.Datasets().All().size(), 2U);
}

TEST_F(Binding, ACopyOfAPairHasXValuesOfItsOwn) {
  SetColumn("S_A", {5, 6});
  SetColumn("S_B", {1, 2});
  for (const auto& [name, x] : {std::pair("S_B", 6), std::pair("S_A", 2)}) {
    const CDatasetPair pair(DatasetLocator{.name = name});
    const CDatasetPair copy(pair);
    EXPECT_EQ(copy.GetX(1), x);
    copy.GetLinkedDataset()->SetValue(1, 99);
  }
  EXPECT_THAT(Column("S_A"), ElementsAre(5, 6));
  EXPECT_EQ(Data("S_B").XDataset(), &Data("S_A"));
  EXPECT_EQ(core.Datasets().All().size(), 2U);
}

TEST_F(Binding, CellsAreExchangedInTheDatasetsOwnKind) {
  using Operation = abi::TypedCell::Operation;
  CTempDataset shorts({0, 2}, true, abi::CellKind::Short);
  abi::TypedCell cell{.operation = Operation::Write, .index = 1, .real = 1, .narrow = -7};
  EXPECT_TRUE(shorts.ExchangeCell(cell));
  cell = {.index = 1};
  EXPECT_TRUE(shorts.ExchangeCell(cell));
  EXPECT_EQ(cell.real, -7);
  cell.index = 2;
  EXPECT_FALSE(shorts.ExchangeCell(cell));
}

// Names are compared on their first 24 characters, as stored files have them.
TEST_F(Binding, ALongNameFindsTheDatasetOfItsFirst24Characters) {
  const std::string name = "Sheet_ABCDEFGHIJKLMNOPQR";
  ASSERT_EQ(name.size(), 24U);
  SetColumn(name, {7, 8});
  CNamedDataset longer(name + "STUVWXYZ");
  ASSERT_TRUE(longer.IsBound());
  EXPECT_EQ(longer.GetValue(1), 8);
  EXPECT_FALSE(CNamedDataset(name.substr(0, 23)).IsBound());
}

}  // namespace
}  // namespace kavolt::value
