#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "platform/variant.h"
#include "value/series/series_fixture.h"

namespace kavolt::test {
namespace {

using nubo::DoublePair;

enum class Storage { Local, Bound, BoundFromRow2, Mixed };

// The same elements in each kind of storage must give the same results.
class SeriesMethods : public SeriesTest, public testing::WithParamInterface<Storage> {
 protected:
  Value Make(std::vector<double> numbers) {
    if (GetParam() == Storage::Local) return Local(numbers);
    numbers.insert(numbers.begin(), first, -99);
    SetColumn("S_A", numbers);
    if (GetParam() == Storage::Mixed) Data("S_A").SetKind(abi::CellKind::Mixed);
    Data("S_A").SetRows({first, static_cast<int>(numbers.size())});
    return Bind("S_A");
  }

  const int first = GetParam() == Storage::BoundFromRow2 ? 2 : 0;
};

INSTANTIATE_TEST_SUITE_P(, SeriesMethods,
                         testing::Values(Storage::Local, Storage::Bound, Storage::BoundFromRow2,
                                         Storage::Mixed));

TEST_P(SeriesMethods, SortGathersTheMissingAndReportsThePermutation) {
  const Value index = Local({}, type::kUInt);
  const Value series = Make({3, M, 1, 2});
  Run(series, "Sort", {1, 0, index});
  EXPECT_THAT(All(series), ElementsAre(1, 2, 3, M));
  EXPECT_THAT(All(index), ElementsAre(2, 3, 0, 1));
  Run(series, "Sort", {0, 1, 0});
  EXPECT_THAT(All(series), ElementsAre(M, 3, 2, 1));
  EXPECT_EQ(series.Call("Sort", {1, 0, Local({}, type::kInt)}), 0);
  EXPECT_THAT(All(series), ElementsAre(M, 3, 2, 1));
}

TEST_P(SeriesMethods, ReorderAndCircularShift) {
  const Value series = Make({10, 20, 30});
  EXPECT_EQ(series.Call("Reorder", {Local({0, 0, 1}, type::kUInt)}), 0);
  EXPECT_EQ(series.Call("Reorder", {Local({1, 0, 3}, type::kUInt)}), 0);
  EXPECT_EQ(series.Call("Reorder", {Local({2, 0, 1}, type::kUInt)}), 1);
  EXPECT_THAT(All(series), ElementsAre(30, 10, 20));
  series.Call("CircularShift", {4});
  EXPECT_THAT(All(series), ElementsAre(10, 20, 30));
  series.Call("CircularShift", {-1});
  EXPECT_THAT(All(series), ElementsAre(30, 10, 20));
}

TEST_P(SeriesMethods, Editing) {
  const Value series = Make({1, M, 3});
  EXPECT_EQ(series.Call("Append", {4}), first + 3);
  series.Call("InsertAt", {first + 1, 9, 2});
  EXPECT_THAT(All(series), ElementsAre(1, 9, 9, M, 3, 4));
  series.Call("RemoveAt", {first, 2});
  series.Call("RemoveMissing");
  series.Call("SetAt", {first + 3, 8});
  series.Call("SetSubVector", {Local({5, 6, 7}, type::kInt), first + 2});
  EXPECT_THAT(All(series), ElementsAre(9, 3, 5, 6));

  EXPECT_EQ(series.TryCall("RemoveAt", {first + 3, 2}), Error::OutOfRange);
  EXPECT_EQ(series.TryCall("InsertAt", {first, 1, INT32_MAX}), Error::Failed);
  EXPECT_EQ(series.TryCall("SetAt", {INT32_MAX, 1}), Error::Failed);
  EXPECT_NE(series.TryCall("Append", {Local({1, 2})}), Error::None);
  EXPECT_THAT(All(series), ElementsAre(9, 3, 5, 6));
}

TEST_P(SeriesMethods, TrimsDropOnlyTheMissingEnds) {
  const Value series = Make({M, 2, M, 3, M, M});
  series.Call("TrimLeft", {1});
  series.Call("TrimRight", {1});
  EXPECT_THAT(All(series), ElementsAre(2, M, 3));
  EXPECT_EQ(series.Call("GetLowerBound"), first);
}

TEST_P(SeriesMethods, Statistics) {
  const Value series = Make({3, M, 1, 3, 1});
  const Value least = Create(type::kDouble), greatest = Create(type::kDouble);
  const Value leastRow = Create(type::kInt), greatestRow = Create(type::kInt);
  EXPECT_EQ(series.Call("MinMax", {least, greatest, leastRow, greatestRow}), 4);
  EXPECT_EQ(least.Read<double>(), 1);
  EXPECT_EQ(greatest.Read<double>(), 3);
  EXPECT_EQ(leastRow.Read<int>(), first + 2);
  EXPECT_EQ(greatestRow.Read<int>(), first);

  const Value found = Local({}, type::kUInt);
  series.Call("FindInRange", {found, -1.0, 2.0, 1, 0, -1});
  EXPECT_THAT(All(found), ElementsAre(first + 2, first + 4));
  series.Call("FindInRange", {found, 3.0004, M, 3, 0, INT32_MAX});
  EXPECT_THAT(All(found), ElementsAre(first, first + 3));

  series.Call("Sum", {least});
  EXPECT_EQ(least.Read<double>(), M);
  series.Call("RemoveMissing");
  series.Call("Sum", {least});
  EXPECT_EQ(least.Read<double>(), 8);
  EXPECT_EQ(series.TryCall("Sum", {leastRow}), Error::ElementType);
}

TEST_P(SeriesMethods, ASeriesCanBeItsOwnTarget) {
  const Value series = Make({0, 1, 4, 9, M, 25});
  series.Call("GetSubVector", {series, first + 1, -1});
  EXPECT_THAT(All(series), ElementsAre(1, 4, 9, M, 25));
  series.Call("Difference", {series});
  EXPECT_THAT(All(series), ElementsAre(3, 5, M, M));
  Run(series, "MovingAverage", {series, 2, 0});
  EXPECT_THAT(All(series), ElementsAre(1.5, 4, M, M));
}

TEST_P(SeriesMethods, FrequencyCount) {
  const Value series = Make({0, 2.5, 5 - 1e-15, 9.99, 10, -1, 13, M});
  const Value counts = Local({}, type::kInt), edges = Local();
  EXPECT_EQ(series.Call("FrequencyCount", {0, 10, 2.5, edges, counts, 0}), 0);
  EXPECT_THAT(All(edges), ElementsAre(0, 2.5, 5, 7.5, 10));
  EXPECT_THAT(All(counts), ElementsAre(1, 1, 1, 1));
  series.Call("FrequencyCount", {edges, counts, 3});
  EXPECT_THAT(All(counts), ElementsAre(1, 1, 1, 1, 1, 2));
  EXPECT_EQ(series.Call("FrequencyCount", {0, 1, 0, counts, 0}), 1);
  EXPECT_EQ(series.Call("FrequencyCount", {0, 1, 2, counts, 0}), 2);
  EXPECT_EQ(series.TryCall("FrequencyCount", {0, 1, 1e-300, counts, 0}), Error::Failed);
  EXPECT_EQ(counts.Call("GetSize"), 6);
}

TEST_F(SeriesTest, IntegerSumsDoNotWrap) {
  const Value bytes = Local({200, 200, 200}, type::kByte);
  const Value sum = Create(type::kInt);
  bytes.Call("Sum", {sum});
  EXPECT_EQ(sum.Read<int>(), 600);
  Run(bytes, "MovingAverage", {bytes, 3, 0});
  EXPECT_THAT(All(bytes), ElementsAre(133, 200, 133));

  const Value large = LocalOf<std::uint32_t>({4000000000U, 4000000000U}, type::kUInt);
  Run(large, "MovingAverage", {large, 2, 0});
  EXPECT_THAT(All(large), ElementsAre(2e9, 4e9));
}

TEST_F(SeriesTest, SortAgreesWithTheStandardLibraryForEveryType) {
  for (nubo::TypeCode code : kNumberCodes) {
    std::vector<double> numbers(500);
    for (std::size_t i = 0; i < numbers.size(); ++i)
      numbers[i] = static_cast<double>(i * i * 31 % 101);
    const Value plain = Local(numbers, code), indexed = Local(numbers, code),
                index = Local({}, type::kUInt);
    std::vector<double> order(numbers.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater(),
                             [&](double i) { return numbers[static_cast<int>(i)]; });
    std::ranges::sort(numbers, std::greater());
    Run(plain, "Sort", {0, 0, 0});
    Run(indexed, "Sort", {0, 0, index});
    EXPECT_EQ(All(plain), numbers) << code;
    EXPECT_EQ(All(indexed), numbers) << code;
    EXPECT_EQ(All(index), order) << code;
  }
}

TEST_F(SeriesTest, Fills) {
  const Value series = Local();
  series.Call("FillRange", {0, 1, 0.25});
  EXPECT_THAT(All(series), ElementsAre(0, 0.25, 0.5, 0.75, 1));
  EXPECT_EQ(series.TryCall("FillRange", {0, 1e300, 1}), Error::Failed);

  const auto moment = [&](int power) {
    double sum = 0;
    for (double x : All(series)) sum += std::pow(x, power);
    return sum / series.Call("GetSize");
  };
  series.Call("FillUniform", {20000, 1});
  EXPECT_NEAR(moment(1), 1.0 / 2, 0.01);
  EXPECT_NEAR(moment(2), 1.0 / 3, 0.01);
  series.Call("FillNormal", {20000, 1});
  EXPECT_NEAR(moment(1), 0, 0.03);
  EXPECT_NEAR(moment(4), 3, 0.25);
}

TEST_F(SeriesTest, TextListsGoThroughTheHost) {
  const Value series = Local({0.1, M});
  EXPECT_EQ(series.Call("WriteTextList", {"list"}), 1);
  EXPECT_THAT(values.TextLists()["list"], ElementsAre("0.1", "--"));
  values.TextLists()["list"].push_back("2*3");
  EXPECT_EQ(series.Call("ReadTextList", {"list"}), 1);
  EXPECT_THAT(All(series), ElementsAre(0.1, M, 6));
}

TEST_F(SeriesTest, BytesAreCopiedAsTheyLie) {
  const Value bytes = Local({}, type::kByte), copy = Local({}, type::kShort);
  Run(Local({0x0102, -1}, type::kShort), "ToBytes", {bytes});
  EXPECT_THAT(All(bytes), ElementsAre(2, 1, 255, 255));
  Run(copy, "FromBytes", {bytes});
  EXPECT_THAT(All(copy), ElementsAre(0x0102, -1));
  EXPECT_EQ(copy.TryCall("FromBytes", {Local({1})}), Error::ElementType);
}

TEST_F(SeriesTest, ComplexElements) {
  const Value series = Local({}, type::kComplex), parts = Local(), index = Local({}, type::kUInt);
  EXPECT_EQ(series.Call("Compose", {Local({1, 2}), Local({1})}), -1);
  series.Call("Compose", {Local({3, M, 0, 1e-17 + 3}), Local({4, 0, 1, -4})});
  series.Call("GetAmplitudes", {parts});
  EXPECT_THAT(All(parts), ElementsAre(5, M, 1, 5));
  series.Call("Conjugate");
  series.Call("GetPhases", {parts});
  EXPECT_THAT(All(parts),
              ElementsAre(std::atan2(-4, 3), M, -std::numbers::pi / 2, std::atan2(4, 3)));
  EXPECT_EQ(series.TryCall("GetPhases", {index}), Error::WrongElements);

  // Real parts that differ only by rounding leave the order to the imaginary parts.
  series[0].Write(Complex{std::nextafter(3.0, 4.0), -4});
  Run(series, "Sort", {1, 0, index});
  EXPECT_THAT(All(index), ElementsAre(2, 0, 3, 1));

  series.Call("RemoveMissing");
  const Value sum = Create(type::kComplex);
  series.Call("Sum", {sum});
  EXPECT_EQ(sum.Read<Complex>().im, -1);
  EXPECT_EQ(series.TryCall("FrequencyCount", {parts, index, 0}), Error::ElementType);
}

// Their bytes round-trip, but no VARIANT holds them: a whole block gives its shape, empty.
TEST_F(SeriesTest, TuplesAndComplexNumbersHaveRawButNoVariantForm) {
  for (nubo::TypeCode code :
       {type::kComplex, type::kIntPair, type::kDoublePair, type::kDoubleTriple}) {
    SCOPED_TRACE(code);
    const Value series = Create(type::kLocalSeries | code, {3});
    series[1].Write(7.5);
    series[2].Write(-3.0);
    platform::Variant raw, again;
    ASSERT_EQ(series->ExportRaw(raw, {}), Error::None);
    const Value copy = Create(type::kLocalSeries | code);
    ASSERT_EQ(copy->ImportRaw(raw, {}), Error::None);
    ASSERT_EQ(copy->ExportRaw(again, {}), Error::None);
    EXPECT_EQ(copy.Call("GetSize"), 3);
    EXPECT_TRUE(std::ranges::equal(again.Array()->Bytes(), raw.Array()->Bytes()));

    platform::Variant out(1.0);
    EXPECT_EQ(series->GetElementVariant(out, 1), Error::Failed);
    EXPECT_TRUE(out.Is(platform::VarType::Empty));
    const Value array = Create(type::kVariant);
    platform::Variant* content = nullptr;
    ASSERT_EQ(array->GetVariantPtr(content, {}), Error::None);
    *content = platform::Variant(1.0);
    try {
      series.CallInto(&*array, "ToSafeArray", {1});
      ADD_FAILURE() << "no array holds these elements";
    } catch (const core::ValueError& error) {
      EXPECT_EQ(error.Code(), Error::ArrayAccess);
    }
    EXPECT_TRUE(content->Is(platform::VarType::Empty));
    EXPECT_EQ(series->GetElementVariant(out, {}), Error::Failed);
    ASSERT_NE(out.Array(), nullptr);
    EXPECT_EQ(out.Array()->Bounds()[0].count, 3);
    EXPECT_TRUE(out.Array()->Elements<platform::Variant>()[0].Is(platform::VarType::Empty));
  }
}

TEST_F(SeriesTest, TuplesMoveWhole) {
  const Value pairs =
      LocalOf<DoublePair>({{M, 0}, {1, 10}, {M, 0}, {2, 20}, {3, 30}}, type::kDoublePair);
  pairs.Call("TrimLeft", {1});
  pairs.Call("RemoveMissing");
  Run(pairs, "MovingAverage", {pairs, 3, 0});
  EXPECT_THAT(All<DoublePair>(pairs),
              ElementsAre(DoublePair{3, 30}, DoublePair{6, 60}, DoublePair{5, 50}));
  EXPECT_EQ(pairs.TryCall("GetSubVector", {Local(), 0, -1}), Error::NotSupported);
}

}  // namespace
}  // namespace kavolt::test
