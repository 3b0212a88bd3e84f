#include <cmath>

#include "platform/variant.h"
#include "value/series/series_fixture.h"

namespace kavolt::test {
namespace {

using nubo::IntPair;
using platform::SafeArray;
using platform::Variant;
using platform::VarType;

class SeriesAssignment : public SeriesTest {
 protected:
  Value Holding(const Variant& content) {
    Value value = Create(type::kVariant);
    Content(value) = content;
    return value;
  }

  static Variant& Content(const ValueRef& value) {
    Variant* content = nullptr;
    EXPECT_EQ(value->GetVariantPtr(content, {}), Error::None);
    return *content;
  }
};

TEST_F(SeriesAssignment, ElementsConvertAsTheirTypesRequire) {
  const Value doubles = Local({2147483647.5, -1e10, NAN, 300, 70000.7});
  EXPECT_THAT(All<std::int32_t>(doubles), ElementsAre(INT32_MAX, INT32_MIN, INT32_MIN, 300, 70000));
  EXPECT_EQ(doubles[3].Read<std::int8_t>(), 44);
  EXPECT_EQ(doubles[4].Read<std::uint16_t>(), 4464);
  double unread = 7;
  EXPECT_EQ(doubles->GetElement(unread, 5), Error::NeedsElement);
  EXPECT_EQ(doubles->GetElement(unread), Error::NeedsElement);
  EXPECT_EQ(unread, 7);

  const Value large = LocalOf<std::uint32_t>({4294967295U}, type::kUInt);
  EXPECT_EQ(large[0].Read<double>(), 4294967295.0);
  EXPECT_EQ(large[0].Read<std::string>(), "4294967295");
  EXPECT_EQ(Local({1.0 / 3}, type::kFloat)[0].Read<std::string>(), "0.3333333");
}

TEST_F(SeriesAssignment, SizesTheTargetOnceAndThenInsistsOnIt) {
  for (nubo::TypeCode code : kNumberCodes) {
    SCOPED_TRACE(code);
    const Value series = Local({1, 2}, code);
    series.Apply(OpCode::Add, Local({10, 10, 10, 10}));
    EXPECT_THAT(All(series), ElementsAre(11, 12, 12, 12));
    EXPECT_EQ(series.TryApply(OpCode::Add, Local({1, 1, 1})), Error::Failed);
    series.Apply(OpCode::Add, series);
    EXPECT_THAT(All(series), ElementsAre(22, 24, 24, 24));
    series.Assign(Local({5, 6, 7}, type::kShort));
    series[1].Apply(OpCode::Multiply, 3);
    EXPECT_THAT(All(series), ElementsAre(5, 18, 7));
    series.Assign(9);
    EXPECT_THAT(All(series), ElementsAre(9, 9, 9));
  }
}

TEST_F(SeriesAssignment, ScalarsAndUnaryOperators) {
  const Value series = Local();
  EXPECT_EQ(series.TryApply(OpCode::Remainder, 5), Error::Failed);
  EXPECT_THAT(All(series), IsEmpty());
  series.Assign(5);
  EXPECT_THAT(All(series), ElementsAre(5));
  series.Apply({OpCode::Assign, OperatorWord::kNegate}, Local({1, M}));
  EXPECT_THAT(All(series), ElementsAre(-1, M));

  const Value counts = Local({1, 255}, type::kByte);
  counts.Apply(OpCode::Increment);
  EXPECT_THAT(All(counts), ElementsAre(2, 0));

  nubo::OperatorOptions broadcast{.broadcast = true};
  EXPECT_EQ(counts.TryApply(OpCode::Assign, Local({4}), &broadcast), Error::None);
  EXPECT_THAT(All(counts), ElementsAre(4, 4));
}

TEST_F(SeriesAssignment, SetFromAppendsWhateverTheSource) {
  const Value series = Local({1, 2});
  const Value column = Bound("S_A", {7, 8, 9});
  column.Call("SetLowerBound", {1});
  series.Call("SetFrom", {column});
  series.Call("SetFrom", {5});
  series.Call("SetFrom", {series});
  EXPECT_THAT(All(series), ElementsAre(1, 2, 8, 9, 5, 1, 2, 8, 9, 5));
  series.Assign(column);
  EXPECT_THAT(All(series), ElementsAre(M, 8, 9));
}

TEST_F(SeriesAssignment, BlocksAreIndependent) {
  const Value series = Create(type::kLocalSeries | type::kInt, {2}, 3);
  series[2].Assign(Local({4, 5, 6}));
  series[1].Assign(series[2]);
  series[1].Call("Append", {7});
  EXPECT_THAT(All(series[0]), ElementsAre(0, 0));
  EXPECT_THAT(All(series[1]), ElementsAre(4, 5, 6, 7));
  EXPECT_THAT(All(series[2]), ElementsAre(4, 5, 6));
  EXPECT_EQ(series.TryApply(OpCode::Assign, 1), Error::Failed);
  EXPECT_EQ(series[3].TryApply(OpCode::Assign, 1), Error::SeriesSubscript);
  EXPECT_EQ(series[3].TryCall("Append", {1}), Error::OutOfRange);
  EXPECT_EQ(series[1][0].TryCall("SetSize", {9}), Error::Failed);
  EXPECT_EQ(series[0].Call("GetSize"), 2);
}

TEST_F(SeriesAssignment, ABlockCountBelowOneGivesOneAddressableBlock) {
  const Value series = Create(type::kLocalSeries | type::kInt, {}, -2);
  EXPECT_EQ(series->GetCount(), 1);
  series[0].Call("Append", {5});
  EXPECT_THAT(All(series[0]), ElementsAre(5));
  EXPECT_EQ(Create(type::kBoundSeries | type::kInt, {}, -2)->GetCount(), 1);
}

// Each element goes out as the variant that holds its type best; a block as a column of them.
TEST_F(SeriesAssignment, AnElementBecomesAVariantOfItsOwnKind) {
  struct Case {
    nubo::TypeCode element;
    double number;
    VarType kind;
  };
  const Case cases[] = {
      {type::kChar, -1, VarType::I4},   {type::kByte, 200, VarType::UI1},
      {type::kShort, -2, VarType::I2},  {type::kUShort, 65535, VarType::I4},
      {type::kInt, -3, VarType::I4},    {type::kUInt, 3e9, VarType::UI4},
      {type::kFloat, 0.5, VarType::R4}, {type::kDouble, 0.25, VarType::R8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    const Value series = Local({1, 2, 3}, c.element);
    if (c.element == type::kUInt) {
      series[2].Write(3000000000U);
    } else {
      series[2].Write(c.number);
    }
    Variant element;
    ASSERT_EQ(series->GetElementVariant(element, 2), Error::None);
    EXPECT_EQ(element.Type(), c.kind);
    EXPECT_EQ(element.To<double>(), c.number);

    Variant block;
    ASSERT_EQ(series->GetElementVariant(block, {}), Error::None);
    ASSERT_NE(block.Array(), nullptr);
    const auto bounds = block.Array()->Bounds();
    ASSERT_EQ(bounds.size(), 2U);
    EXPECT_EQ(bounds[0].lower, 1);
    EXPECT_EQ(bounds[0].Upper(), 3);
    EXPECT_EQ(bounds[1].Upper(), 1);
    EXPECT_EQ(block.Array()->Elements<Variant>()[2].Type(), c.kind);
    EXPECT_EQ(series->GetElementVariant(block, 3), Error::SeriesSubscript);
    EXPECT_EQ(block.Type(), VarType::Empty);
    block = Variant(1.0);
    EXPECT_EQ(series->ExportRaw(block, 1), Error::NeedsElement);
    EXPECT_EQ(block.Type(), VarType::Empty);
  }
}

TEST_F(SeriesAssignment, RawAndVariantExchangeRoundTrip) {
  for (nubo::TypeCode code : kNumberCodes) {
    SCOPED_TRACE(code);
    const Value series = Local({1, 0, 127}, code);
    if (code == type::kUInt) series[1].Write(4000000000U);
    const Value array = Create(type::kVariant);
    for (const char* method : {"ToSafeArray", "ToVariant"}) {
      series.CallInto(&*array, method, {1});
      EXPECT_EQ(Content(array).Array()->Bounds()[0].Upper(), 3);
      const Value copy = Local({}, code);
      copy.Assign(array);
      EXPECT_EQ(All(copy), All(series)) << method;
    }
    Variant raw;
    const Value copy = Local({}, code);
    ASSERT_EQ(series->ExportRaw(raw, {}), Error::None);
    ASSERT_EQ(copy->ImportRaw(raw, {}), Error::None);
    EXPECT_EQ(All(copy), All(series));
  }
}

TEST_F(SeriesAssignment, ARefusedArrayChangesNothing) {
  const Value series = Local({1, 2}, type::kInt);
  const Value texts = Holding(Variant(*SafeArray::Create(VarType::Bstr, {{5, 0}})));
  const Value cube = Holding(Variant(*SafeArray::Create(VarType::R8, {{1, 0}, {1, 0}, {1, 0}})));
  EXPECT_EQ(series.TryApply(OpCode::Assign, texts), Error::Failed);
  EXPECT_EQ(series.TryApply(OpCode::Assign, cube), Error::ArrayDimensions);
  EXPECT_THAT(All(series), ElementsAre(1, 2));

  // No array holds complex numbers or tuples, not even as an append.
  const Value reals = Holding(Variant(*SafeArray::Create(VarType::R8, {{5, 0}})));
  nubo::OperatorOptions append{.append = true};
  for (nubo::TypeCode code : {type::kComplex, type::kComplexParts, type::kIntPair,
                              type::kDoublePair, type::kDoubleTriple}) {
    const Value other = Create(type::kLocalSeries | code, {2});
    EXPECT_EQ(other.TryApply(OpCode::Assign, reals), Error::Failed) << code;
    EXPECT_EQ(other.TryApply(OpCode::Assign, reals, &append), Error::Failed) << code;
    EXPECT_EQ(other.Call("GetSize"), 2) << code;
  }

  SafeArray table = *SafeArray::Create(VarType::R8, {{1, 0}, {3, 0}});
  table.Elements<double>()[0] = 3e9;
  series.Assign(Holding(Variant(table)));
  EXPECT_THAT(All(series), ElementsAre(3e9 - 0x1p32));
}

TEST_F(SeriesAssignment, ACopyOfARangeIsWrittenBackAsItsOptionsAllow) {
  struct Case {
    int options;
    std::vector<double> copy, expected;
  };
  const Case cases[] = {
      {0, {7, 8}, {0, 1, 2, 3}}, {4, {7}, {0, 7, 2, 3}},          {8, {7}, {0, 7, 3}},
      {9, {7}, {0, 7, 2, 3}},    {2, {7, 8, 9}, {0, 7, 8, 9, 3}}, {3, {7, 8, 9}, {0, 7, 8, 3}},
  };
  for (const Case& c : cases) {
    for (const Value& source : {Local({0, 1, 2, 3}), Bound("S_A", {0, 1, 2, 3})}) {
      core::SourceObject range(source.Ref(), type::kRange);
      const Value copy = Create(type::kLocalSeries | type::kDouble, {range, 1, 2, c.options});
      EXPECT_THAT(All(copy), ElementsAre(1, 2));
      copy.Assign(Local(c.copy));
      EXPECT_EQ(copy->CommitToSource(), Error::None);
      copy.Assign(-1);
      EXPECT_EQ(copy->CommitToSource(), Error::None);
      EXPECT_EQ(All(source), c.expected) << c.options;
    }
  }
}

TEST_F(SeriesAssignment, DeclarationsFromOtherSeries) {
  constexpr nubo::TypeCode kDoubles = type::kLocalSeries | type::kDouble;
  const Value column = Bound("S_A", {M, 1, M, 2, M});
  core::SourceObject range(column.Ref(), type::kRange);
  EXPECT_THAT(All(Create(kDoubles, {range, -1, -1, 0})), ElementsAre(1, M, 2));
  EXPECT_THAT(All(Create(kDoubles, {range, 3, 6, 0})), ElementsAre(2, M, M, M));
  EXPECT_THAT(All(Create(kDoubles, {column, 1})), ElementsAre(1, 2));
  EXPECT_EQ(All(Create(kDoubles, {column, 0})), All(column));
  EXPECT_THAT(All<Complex>(Create(type::kLocalSeries | type::kComplex,
                                  {Local({1, M, 3}), Local({4, 5, 6})})),
              ElementsAre(Complex{1, 4}, Complex{3, 6}));
}

TEST_F(SeriesAssignment, TuplesAreAssignedAndAddedOnlyAmongThemselves) {
  const Value pairs = LocalOf<IntPair>({{1, 2}, {3, 4}}, type::kIntPair);
  pairs.Apply(OpCode::Add, IntPair{10, 20});
  pairs[0].Write(7.9);
  EXPECT_EQ(pairs.TryApply(OpCode::Subtract, pairs), Error::Failed);
  EXPECT_EQ(pairs.TryApply(OpCode::Assign, Local({1, 2, 3})), Error::NotSupported);
  EXPECT_THAT(All<IntPair>(pairs), ElementsAre(IntPair{7, 22}, IntPair{13, 24}));
}

TEST_F(SeriesAssignment, TheTwoPartComplexSeriesKeepsItsPartsInStep) {
  const Value series = Create(type::kLocalSeries | type::kComplexParts, {2});
  series[1].Write(Complex{1, 2});
  series.Apply(OpCode::Add, Complex{1, 1});
  series.Call("SetFrom", {Local({5})});
  EXPECT_THAT(All<Complex>(series), ElementsAre(Complex{1, 1}, Complex{2, 3}, Complex{5, 0}));
  double number = 0;
  EXPECT_EQ(series->GetElement(number, 0), Error::NotSupported);
  EXPECT_EQ(series.TryCall("Sum", {number}), Error::NotAvailable);
}

}  // namespace
}  // namespace kavolt::test
