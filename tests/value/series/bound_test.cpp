#include "core/project/project.h"
#include "core/values/worksheet_value.h"
#include "platform/variant.h"
#include "value/series/series_fixture.h"

namespace kavolt::test {
namespace {

using abi::CellKind;

class BoundSeries : public SeriesTest {
 protected:
  // The column 3, "pear", 1, "fig".
  Value WithTexts() {
    SetColumn("S_A", {3, 0, 1, 0});
    Data("S_A").SetText(1, "pear");
    Data("S_A").SetText(3, "fig");
    return Bind("S_A");
  }
};

TEST_F(BoundSeries, WorksInTheCoresOwnMemory) {
  const Value column = Bound("S_A", {1, M, 3});
  column.Apply(OpCode::Multiply, 2);
  EXPECT_THAT(Column("S_A"), ElementsAre(2, M, 6));
  void* cells = nullptr;
  EXPECT_EQ(column->LockElement(cells, 24, {}), Error::None);
  EXPECT_EQ(cells, Data("S_A").GetCells().Data());
  EXPECT_EQ(column->LockElement(cells, 9, 2), Error::Failed);
  column.Call("Append", {7});
  EXPECT_EQ(Number("S_A[4]"), 7);
  EXPECT_EQ(column.Call<std::string>("GetName"), "S_A");
}

TEST_F(BoundSeries, TwoValuesSurviveEachOthersGrowth) {
  std::vector<double> expected{0};
  {
    const Value a = Bound("S_A", expected), b = Bind("S_A");
    for (int i = 1; i < 3000; ++i) {
      (i % 2 == 0 ? a : b).Call("Append", {i});
      expected.push_back(i);
    }
    Run("S_A[3001] = 5");
    expected.push_back(5);
    EXPECT_EQ(All(a), expected);
    a.Call("SetElementText", {2000, "1"});
    b.Call("SetSize", {10});
    EXPECT_EQ(a.Call("GetSize"), 10);
  }
  expected.resize(10);
  EXPECT_EQ(Column("S_A"), expected);
}

TEST_F(BoundSeries, IsUnboundOnceItsColumnIsGoneOrUnfit) {
  const Value column = Bound("S_A", {1, 2}), other = Bound("S_B", {1, 2});
  Data("S_B").SetKind(CellKind::Short);
  EXPECT_EQ(other.Call("IsAttached"), 0);
  Data("S_A").Sheet()->RemoveColumn(1);
  EXPECT_EQ(column.Call("IsAttached"), 0);
  EXPECT_EQ(column.TryCall("GetSize"), Error::NotAllocated);
  EXPECT_EQ(column.TryCall("Append", {1}), Error::BadPosition);
  EXPECT_EQ(column.TryApply(OpCode::Add, 1), Error::BadPosition);
  EXPECT_EQ(Local({1}).TryApply(OpCode::Assign, column), Error::ArrayDimensions);
}

TEST_F(BoundSeries, BindsOnlyToCellsOfItsOwnLayout) {
  struct Case {
    nubo::TypeCode element;
    CellKind kind;
    bool fits;
  };
  const Case cases[] = {
      {type::kChar, CellKind::Char, true},     {type::kByte, CellKind::Char, true},
      {type::kUShort, CellKind::UShort, true}, {type::kUInt, CellKind::Int, true},
      {type::kFloat, CellKind::Float, true},   {type::kDouble, CellKind::Mixed, true},
      {type::kInt, CellKind::Float, false},    {type::kShort, CellKind::Int, false},
      {type::kFloat, CellKind::Mixed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    SetColumn("S_A", {1, 2});
    Data("S_A").SetKind(c.kind);
    const Value column = Bind("S_A", c.element);
    EXPECT_EQ(values.LastReport(), c.fits ? Error::None : Error::InitFailed);
    EXPECT_EQ(column.TryApply(OpCode::Add, 40) == Error::None, c.fits);
    EXPECT_EQ(Column("S_A")[1], c.fits ? 42 : 2);
  }
}

TEST_F(BoundSeries, AttachForms) {
  SetColumn("S_A", {1});
  SetColumn("S_B", {2});
  core::NamedObject range("S_B", type::kRange);
  core::WorksheetValue sheet(core.GetProject(), {"S"});
  const auto handle = core.Host().Send<std::uint32_t>(abi::Request::IssueNameHandle, "S_B");
  for (const Arguments& arguments :
       std::vector<Arguments>{{"s_b"}, {"S", 1}, {range}, {sheet, 1}, {handle}, {}}) {
    const Value column = Bind("S_A");
    EXPECT_EQ(column.Call("Attach", arguments), 1);
    EXPECT_THAT(All(column), ElementsAre(2));
  }
  const Value column = Bind("S_A");
  const Value heir = Create(type::kBoundSeries | type::kDouble, {column});
  EXPECT_THAT(All(heir), ElementsAre(1));
  EXPECT_EQ(column.Call("IsAttached"), 0);
  EXPECT_EQ(column.Call("Attach", {0xDEADBEEFU}), 0);
  EXPECT_EQ(column.Call("Attach", {"Nowhere"}), 0);
}

TEST_F(BoundSeries, TemporaryColumnsGoUnlessTheyAreKept) {
  for (int keep : {0, 1}) {
    const Value column = Bind("", type::kShort);
    ASSERT_EQ(column.Call("AttachTemporary", {3, keep}), 1);
    column.Assign(4);
    const auto name = column.Call<std::string>("GetName");
    EXPECT_THAT(Column(name), ElementsAre(4, 4, 4));
    column.Call("Detach");
    EXPECT_EQ(core.Datasets().Find(name) != nullptr, keep);
  }
}

TEST_F(BoundSeries, TextsReadAsMissingAndMoveWithTheirRows) {
  const Value column = WithTexts();
  EXPECT_THAT(All(column), ElementsAre(3, M, 1, M));
  column.Apply(OpCode::Add, 1);
  Run(column, "Sort", {1, 0, 0});
  column.Call("InsertAt", {3, 9, 1});
  column.Call("RemoveAt", {0, 1});
  EXPECT_THAT(Texts("S_A"), ElementsAre("4", "pear", "9", "fig"));
  column[1].Assign(2.5);
  EXPECT_THAT(Texts("S_A"), ElementsAre("4", "2.5", "9", "fig"));

  double buffer[] = {0, 0, -1};
  EXPECT_EQ(column->TransferRaw(0, buffer, 2, true), Error::None);
  EXPECT_THAT(buffer, ElementsAre(4, 2.5, -1));
  void* cells = nullptr;
  EXPECT_EQ(column->LockElement(cells, 0, {}), Error::Failed);
  EXPECT_EQ(column.TryCall("ToBytes", {Local()}), Error::ElementType);
  Data("S_A").SetType(abi::ColumnType::Text);
  EXPECT_EQ(column.TryApply(OpCode::Assign, 1), Error::WriteRefused);
}

TEST_F(BoundSeries, RawTransfersStartAtTheLowerBoundAndStopAtItsEnd) {
  SetColumn("S_A", {-9, -9, 1, 2, 3});
  Data("S_A").SetRows({2, 5});
  const Value column = Bind("S_A");
  const double in[] = {7, 8, 9, 10};
  EXPECT_EQ(column->TransferRaw(0, const_cast<double*>(in), 2, false), Error::None);
  EXPECT_EQ(column->TransferRaw(0, nullptr, 2, false), Error::None);
  double out[] = {0, 0, 0, -1};
  EXPECT_EQ(column->TransferRaw(0, out, 4, true), Error::None);
  EXPECT_THAT(out, ElementsAre(7, 8, 3, -1));
  EXPECT_THAT(All(column), ElementsAre(7, 8, 3));
  EXPECT_EQ(Data("S_A").Rows().first, 2);

  // A masked row is neither written nor lent out.
  Data("S_A").SetMasked(3, true);
  const double again[] = {4, 5, 6};
  EXPECT_EQ(column->TransferRaw(0, const_cast<double*>(again), 3, false), Error::None);
  EXPECT_EQ(column->TransferRaw(0, out, 3, true), Error::None);
  Data("S_A").SetMasked(3, false);
  EXPECT_THAT(All(column), ElementsAre(4, 8, 6));
  EXPECT_THAT(out, ElementsAre(4, M, 6, -1));
}

// The core's own cells leave and come back as arrays and raw bytes; cells with texts go by element.
TEST_F(BoundSeries, ExchangesRawAndVariantsInEveryLayout) {
  struct Case {
    nubo::TypeCode element;
    CellKind kind;
  };
  const Case cases[] = {
      {type::kChar, CellKind::Char},    {type::kByte, CellKind::Byte},
      {type::kShort, CellKind::Short},  {type::kUShort, CellKind::UShort},
      {type::kInt, CellKind::Int},      {type::kUInt, CellKind::UInt},
      {type::kFloat, CellKind::Float},  {type::kDouble, CellKind::Double},
      {type::kDouble, CellKind::Mixed},
  };
  const auto empty = [&](const Case& c) {
    SetColumn("S_B", {9});
    Data("S_B").SetKind(c.kind);
    return Bind("S_B", c.element);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    SetColumn("S_A", {1, 0, 127});
    Data("S_A").SetKind(c.kind);
    const Value series = Bind("S_A", c.element);
    if (c.element == type::kUInt) series[1].Write(4000000000U);
    const std::vector<double> expected = All(series);
    const Value array = Create(type::kVariant);
    for (const char* method : {"ToSafeArray", "ToVariant"}) {
      series.CallInto(&*array, method, {1});
      const Value copy = empty(c);
      copy.Assign(array);
      EXPECT_EQ(All(copy), expected) << method;
    }
    platform::Variant raw;
    ASSERT_EQ(series->ExportRaw(raw, {}), Error::None);
    const Value copy = empty(c), local = Local({}, c.element);
    ASSERT_EQ(copy->ImportRaw(raw, {}), Error::None);
    ASSERT_EQ(local->ImportRaw(raw, {}), Error::None);
    EXPECT_EQ(All(copy), expected);
    EXPECT_EQ(All(local), expected);
  }
}

TEST_F(BoundSeries, ExchangesTextsWithAStringArray) {
  const Value column = WithTexts(), texts = Create(type::kStringArray);
  EXPECT_EQ(column.Call("GetTexts", {texts, 1, 4}), 0);
  EXPECT_EQ(column.Call("GetTexts", {texts, 1, -1}), 1);
  EXPECT_EQ(column.Call("SetTexts", {texts, 2}), 1);
  EXPECT_THAT(Texts("S_A"), ElementsAre("3", "pear", "pear", "1", "fig"));

  // A row that refuses its text counts, even when the last one does not.
  SetColumn("S_B", {0});
  Data("S_B").SetKind(CellKind::Int);
  EXPECT_EQ(Bind("S_B", type::kInt)->SetBlockTexts({"pear", "2"}), Error::Failed);
}

TEST_F(BoundSeries, MaskedRowsAreNeverWrittenOrMoved) {
  const Value column = Bound("S_A", {5, 7, 3, 1});
  Data("S_A").SetMasked(1, true);
  column.Apply(OpCode::Add, 10);
  column[1].Write(0.0);
  Run(column, "Sort", {1, 0, 0});
  EXPECT_THAT(All(column), ElementsAre(11, M, 13, 15));
  EXPECT_EQ(column.TryCall("RemoveMissing"), Error::WriteRefused);
  EXPECT_EQ(column.TryCall("InsertAt", {0, 1, 1}), Error::WriteRefused);
  EXPECT_EQ(column.TryCall("CircularShift", {1}), Error::WriteRefused);
  Data("S_A").SetMasked(1, false);
  EXPECT_THAT(Column("S_A"), ElementsAre(11, 7, 13, 15));
}

TEST_F(BoundSeries, RangesMoveWithoutTouchingTheCells) {
  const Value column = Bound("S_A", {M, M, 3, 4, M});
  EXPECT_EQ(column.Call("TrimLeft", {0}), 2);
  EXPECT_EQ(column.Call("SetUpperBound", {2}), 1);
  EXPECT_EQ(Data("S_A").Rows(), (abi::RowRange{2, 3}));
  EXPECT_EQ(column.Call("SetLowerBound", {4}), 0);
  column.Call("SetUpperBound", {3});
  column.Call("SetFrom", {Local({5, 6}), 1});
  EXPECT_THAT(All(column), ElementsAre(3, 4, 5, 6));
  const Value first = Create(type::kInt), last = Create(type::kInt);
  EXPECT_EQ(column.Call("GetDataRange", {first, last}), 1);
  EXPECT_EQ(first.Read<int>(), 2);
  EXPECT_EQ(last.Read<int>(), 5);
}

TEST_F(BoundSeries, AStateSeriesReadsAndWritesThroughTheCore) {
  SetColumn("S_A", {1.9, 2, 0});
  {
    const Value groups = Create(type::kStateVector, {"S_A", 0});
    EXPECT_EQ(Data("S_A").usage.stateUsers, 1);
    groups[2].Apply(OpCode::Add, 1);
    groups.Call("Append", {2});
    groups.Call("RemoveAt", {3, 1});
    EXPECT_THAT(Column("S_A"), ElementsAre(1.9, 2, 1));

    const Value matrix = Create(type::kLocalMatrix | type::kDouble), counts = Local({}, type::kInt);
    EXPECT_EQ(groups.Call("Unstack", {Local({10, 20}), matrix, counts}), 1);
    EXPECT_EQ(groups.Call("Unstack", {Local({10, 20, 30}), matrix, counts}), 0);
    EXPECT_THAT(Elements(matrix[0], 2), ElementsAre(10, 20));
    EXPECT_THAT(Elements(matrix[1], 2), ElementsAre(30, M));
    EXPECT_THAT(All(counts), ElementsAre(2, 1));
    EXPECT_EQ(groups.TryInvoke(nubo::MemberKind::Setter, "State", {1}, nullptr), Error::ReadOnly);
  }
  EXPECT_EQ(Data("S_A").usage.stateUsers, 0);
}

}  // namespace
}  // namespace kavolt::test
