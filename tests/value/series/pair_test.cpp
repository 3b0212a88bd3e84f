#include "core/project/project.h"
#include "core/values/worksheet_value.h"
#include "value/series/series_fixture.h"

namespace kavolt::test {
namespace {

using nubo::DoublePair;

constexpr nubo::TypeCode kPairs = type::kPairSeries | type::kDouble;

class PairSeries : public SeriesTest {
 protected:
  // Columns A and B of that worksheet.
  Value Points(const std::string& sheet, const std::vector<double>& x,
               const std::vector<double>& y) {
    SetColumn(sheet + "_A", x);
    SetColumn(sheet + "_B", y);
    return Create(kPairs, {sheet + "_B"});
  }

  std::vector<double> X(const ValueRef& pair) {
    const Value x = Bind("Nowhere");
    EXPECT_EQ(pair.Call("AttachPairTo", {x, 1}), 1);
    return All(x);
  }
};

TEST_F(PairSeries, AssignmentCopiesWholePoints) {
  const Value source = Points("S", {1, 2, 3}, {10, M, 30});
  const Value target = Points("T", {0}, {0});
  target.Assign(source);
  target.Call("SetFrom", {source});
  EXPECT_THAT(Column("T_A"), ElementsAre(1, 2, 3, 1, 2, 3));
  EXPECT_THAT(Column("T_B"), ElementsAre(10, M, 30, 10, M, 30));

  const Value unbound = Create(kPairs, {"Nowhere"});
  EXPECT_EQ(unbound.TryApply(OpCode::Assign, source), Error::NotAllocated);
  nubo::OperatorOptions options{.createPair = true};
  EXPECT_EQ(unbound.TryApply(OpCode::Assign, source, &options), Error::None);
  EXPECT_THAT(X(unbound), ElementsAre(1, 2, 3));
  std::string text;
  unbound->GetDisplayString(text, 2);
  EXPECT_EQ(text, "(3, 30)");
}

TEST_F(PairSeries, OtherOperatorsInterpolateTheSource) {
  const Value target = Points("T", {0.5, 2, 9}, {1, 1, 1});
  target.Apply(OpCode::Add, Points("S", {0, 2}, {0, 20}));
  EXPECT_THAT(Column("T_B"), ElementsAre(6, 21, M));
}

TEST_F(PairSeries, SortKeepsEveryPointOfTheWorksheetTogether) {
  const Value pair = Points("S", {3, M, 1, 2}, {30, 99, 10, 20});
  SetColumn("S_C", {300});
  EXPECT_EQ(pair.Call("Sort", {1}), 1);
  EXPECT_THAT(Column("S_A"), ElementsAre(1, 2, 3, M));
  EXPECT_THAT(All(pair), ElementsAre(10, 20, 30, 99));
  EXPECT_THAT(Column("S_C"), ElementsAre(M, M, 300, M));
}

TEST_F(PairSeries, TrimsMoveTheXValuesOnlyIfNobodyElseUsesThem) {
  const Value alone = Points("S", {M, 2, 3, 4}, {10, 20, 30, M});
  EXPECT_EQ(alone.Call("TrimLeft", {1}), 1);
  EXPECT_EQ(alone.Call("TrimRight", {1}), 1);
  EXPECT_THAT(Column("S_A"), ElementsAre(2, 3));
  EXPECT_THAT(Column("S_B"), ElementsAre(20, 30));

  const Value sharing = Points("T", {1, 2, 3}, {M, 20, M});
  SetColumn("T_C", {5, 6, 7});
  sharing.Call("TrimLeft", {1});
  sharing.Call("TrimRight", {1});
  EXPECT_THAT(Column("T_A"), ElementsAre(1, 2, 3));
  EXPECT_THAT(X(sharing), ElementsAre(2));
  EXPECT_THAT(All(sharing), ElementsAre(20));
}

TEST_F(PairSeries, ALinkLastsAsLongAsThePair) {
  Points("S", {1}, {2});
  SetColumn("S_C", {3});
  {
    const Value named = Create(kPairs, {"S_C", "S_B"});
    const Value x = Bind("S_C");
    EXPECT_EQ(Data("S_B").XDataset(), &Data("S_C"));
    const Value joined = Create(kPairs, {x, named});
    EXPECT_EQ(x.Call("IsAttached") + named.Call("IsAttached"), 0);
    EXPECT_EQ(Data("S_B").XDataset(), &Data("S_C"));
    const Value heir = Create(kPairs, {joined});
    EXPECT_THAT(X(heir), ElementsAre(3));
    EXPECT_THAT(All(heir), ElementsAre(2));
  }
  EXPECT_EQ(Data("S_B").XDataset(), &Data("S_A"));
  core::WorksheetValue sheet(core.GetProject(), {"S"});
  EXPECT_THAT(X(Create(kPairs, {sheet, 2, 1})), ElementsAre(3));
  EXPECT_EQ(Create(kPairs, {"Nowhere", "S_B"}).Call("IsAttached"), 0);
}

TEST_F(PairSeries, AFailedAttachLeavesItsArgumentsBound) {
  const Value pair = Points("S", {1}, {2});
  const Value x = Bind("S_A"), y = Bind("S_B"), unbound = Bind("Nowhere");
  EXPECT_EQ(pair[5].TryCall("Attach", {x, y}), Error::PairMismatch);
  EXPECT_EQ(pair.TryCall("Attach", {x, unbound}), Error::PairRefused);
  EXPECT_EQ(Create(type::kPairSeries | type::kInt, {"Nowhere"}).TryCall("Attach", {y}),
            Error::PairRefused);
  EXPECT_EQ(x.Call("IsAttached") + y.Call("IsAttached") + pair.Call("IsAttached"), 3);
}

TEST_F(PairSeries, CleanCopy) {
  struct Case {
    int options, first;
    std::vector<double> x, y;
    int missing, firstUsed;
  };
  const Case cases[] = {
      {0, -1, {M, 1, M, M, 4, M}, {M, 10, M, M, 40, M}, 4, 0},
      {3, -1, {1, M, M, 4}, {10, M, M, 40}, 2, 1},
      {4, -1, {1, 4}, {10, 40}, 0, 0},
      {8, 1, {1, 2, 3, 4, M}, {10, 20, 30, 40, M}, 1, 1},
      {8, 2, {M, M, 4, M}, {M, M, 40, M}, 3, 2},
  };
  const Value source = Points("S", {0, 1, M, 7, 4, 5}, {M, 10, 8, M, 40, M});
  const Value missing = Create(type::kInt), firstUsed = Create(type::kInt);
  const std::size_t datasets = core.Datasets().All().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const Value copy = Create(kPairs, {source, missing, firstUsed, c.options, c.first, -1});
    EXPECT_EQ(X(copy), c.x);
    EXPECT_EQ(All(copy), c.y);
    EXPECT_EQ(missing.Read<int>(), c.missing);
    EXPECT_EQ(firstUsed.Read<int>(), c.firstUsed);
  }
  EXPECT_EQ(core.Datasets().All().size(), datasets);
}

TEST_F(PairSeries, FitDataAreWeightedByTheErrorColumns) {
  Points("S", {1, 2, 3, 4}, {10, 20, 30, M});
  SetColumn("S_C", {0.5, M, 0, 2});
  Data("S_C").Sheet()->SetRole(3, core::ColumnRole::YError);
  core::NamedObject plot("S_B", type::kNamedPair);
  const Value pair = Create(kPairs, {plot});
  const Value x = Local(), xWeights = Local(), yWeights = Local();
  EXPECT_EQ(pair.Call("GetFitData", {x, {}, xWeights, yWeights}), 1);
  EXPECT_THAT(All(x), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(All(xWeights), ElementsAre(1, 1, 1, 0));
  EXPECT_THAT(All(yWeights), ElementsAre(4, 1, 1, 0));
}

TEST_F(PairSeries, SelectsThePointsInARectangle) {
  const Value pair = Points("S", {5, 5.1, 2, 2, M, 1}, {0, 3, -0.1, M, 3, 10});
  const Value x = Local({7}), y = Local(), rows = Local({}, type::kInt);
  EXPECT_EQ(pair.Call("SelectInRectangle", {DoublePair{-1, 10}, DoublePair{5, -0.05}, x, y, rows}),
            2);
  EXPECT_THAT(All(x), ElementsAre(7, 5, 1));
  EXPECT_THAT(All(y), ElementsAre(0, 10));
  EXPECT_THAT(All(rows), ElementsAre(0, 5));
}

}  // namespace
}  // namespace kavolt::test
