// What the operators make of an array operand, and the neighbourhood filters, running sums and half
// shifts at their limits.

#include <limits>

#include "platform/variant.h"
#include "value/matrix/matrix_fixture.h"

namespace kavolt::test {
namespace {

using platform::SafeArray;
using platform::Variant;
using LayerEngine = MatrixTest;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
const Rows kSquare = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

template <class T>
Variant ArrayOf(const std::vector<T>& elements, std::vector<platform::ArrayBound> bounds) {
  SafeArray array = *SafeArray::Create(platform::kVarTypeOf<T>, std::move(bounds));
  std::ranges::copy(elements, array.Elements<T>().begin());
  return Variant(std::move(array));
}

// The array lies column after column: element (i, j) of a 3 by 2 array is at 3j + i.
TEST_F(LayerEngine, AnArrayOperandConvertsEachElementByItsOwnType) {
  const Variant reals = ArrayOf<double>({1.9, -2.9, kNan, 1e30, 5.5, 300}, {{3, 1}, {2, 1}});
  const Variant shorts = ArrayOf<std::int16_t>({-1, 2}, {{2, 1}});
  const Variant unsigneds = ArrayOf<std::uint32_t>({7, 4000000000U}, {{2, 1}});
  const Variant boxed = ArrayOf<Variant>({Variant(2.5), Variant(std::string("7"))}, {{2, 1}});
  const std::tuple<const Variant*, nubo::TypeCode, Rows> cases[] = {
      {&reals, type::kInt, {{1, 0}, {-2, 5}, {0, 300}}},
      {&reals, type::kByte, {{1, 0}, {254, 5}, {0, 44}}},
      {&shorts, type::kInt, {{-1}, {2}}},
      {&shorts, type::kByte, {{255}, {2}}},
      {&unsigneds, type::kDouble, {{7}, {4e9}}},
      {&unsigneds, type::kInt, {{7}, {4e9 - 4294967296.0}}},
      {&boxed, type::kShort, {{2}, {7}}}};
  const Value variant = Create(type::kVariant);
  Variant* content = nullptr;
  ASSERT_EQ(variant->GetVariantPtr(content, {}), Error::None);
  for (const auto& [array, element, rows] : cases) {
    *content = *array;
    const Value m = Matrix({{9}}, element);
    m.Assign(variant);
    EXPECT_EQ(RowsOf(m), rows) << element;
  }

  const Value m = Matrix({{9, 9}}, type::kInt);
  const std::pair<Variant, Error> refused[] = {
      {ArrayOf<double>({1, 2, 3, 4, 5, 6, 7, 8}, {{2, 1}, {2, 1}, {2, 1}}), Error::MatrixSubscript},
      {ArrayOf<std::string>({"a", "b"}, {{1, 1}, {2, 1}}), Error::Failed},
      {ArrayOf<Variant>({Variant(1.0), Variant(std::string("x"))}, {{1, 1}, {2, 1}}),
       Error::VariantConversion}};
  for (const auto& [array, error] : refused) {
    *content = array;
    EXPECT_EQ(m.TryApply(OpCode::Assign, variant), error);
  }
  *content = ArrayOf<std::int16_t>({9, 9}, {{1, 1}, {2, 1}});
  EXPECT_EQ(m.TryApply(OpCode::Equal, variant), Error::Failed);
  EXPECT_EQ(RowsOf(m), (Rows{{9, 9}}));
}

TEST_F(LayerEngine, WeightedSumsTruncateOnceAndStopAtTheTypesLimits) {
  const Value ones = Matrix({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  const Value mirrored = Matrix(kSquare, type::kInt);
  EXPECT_EQ(mirrored.Call("FilterWithKernel", {ones, 1, 1}), 1);
  EXPECT_EQ(RowsOf(mirrored), (Rows{{3, 4, 4}, {4, 5, 5}, {5, 6, 6}}));
  const Value reals = Matrix(kSquare, type::kFloat);
  reals.Call("FilterWithKernel", {ones, 1, 1});
  EXPECT_EQ(RowsOf(reals)[0][0], double{static_cast<float>(33.0 / 9)});

  const std::tuple<nubo::TypeCode, Rows, Rows, int, Rows> cases[] = {
      {type::kByte, {{60, 10}}, {{5}}, 0, {{255, 50}}},
      {type::kByte, {{60, 10}}, {{5}}, 1, {{60, 10}}},
      {type::kByte, {{60, 10}}, {{-1}}, 0, {{0, 0}}},
      {type::kInt, {{5, -7}}, {{-0.5}}, 0, {{-2, 3}}},
      {type::kInt, {{5, 10}}, {{0, 0, 0}, {0, 1, -1}, {0, 0, 0}}, 1, {{-5, 10}}},
      {type::kFloat, {{kNan, 1}}, {{1}}, 0, {{-std::numeric_limits<float>::max(), 1}}},
  };
  for (const auto& [element, rows, kernel, normalise, result] : cases) {
    const Value m = Matrix(rows, element);
    EXPECT_EQ(m.Call("FilterWithKernel", {Matrix(kernel), 0, normalise}), 1);
    EXPECT_EQ(RowsOf(m), result) << element;
  }
}

TEST_F(LayerEngine, AnEvenWindowTakesTheMeanOfItsMiddleValues) {
  Rows rows(5, Numbers(5));
  for (int i = 0; i < 25; ++i) rows[i / 5][i % 5] = i + 1;
  const Value m = Matrix(rows, type::kInt);
  EXPECT_EQ(m.Call("FilterByWindow", {4, 0}), 1);
  // (1, 1) sees seven zeros and 1 2 3 6 7 8 11 12 13: the mean of 1 and 2, truncated.
  EXPECT_EQ(RowsOf(m)[1], (Numbers{0, 1, 5, 6, 3}));

  const Value wide = Matrix({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}});
  EXPECT_EQ(wide.Call("FilterByWindow", {7, 1}), 0);
  EXPECT_EQ(wide.Call("FilterByWindow", {3, 2}), 0);
  EXPECT_EQ(wide.Call("FilterWithKernel", {Matrix({{1, 1, 1}, {1, 1, 1}}), 0, 0}), 0);
  EXPECT_EQ(RowsOf(wide)[2], (Numbers{11, 12, 13, 14, 15}));
}

TEST_F(LayerEngine, RunningSumsAndProductsGoIntoADoubleOrComplexMatrix) {
  const Value m = Matrix({{1, 2}, {3, 4}, {5, 6}}, type::kInt);
  const Value sums = Empty();
  EXPECT_EQ(m.Call("CumulativeSum", {sums, 1}), 0);
  EXPECT_EQ(RowsOf(sums), (Rows{{1, 2}, {4, 6}, {9, 12}}));
  EXPECT_EQ(m.Call("CumulativeSum", {sums, 2}), 0);
  EXPECT_EQ(RowsOf(sums), (Rows{{1, 3}, {3, 7}, {5, 11}}));
  EXPECT_EQ(m.Call("CumulativeSum", {sums, 3}), -1);
  EXPECT_EQ(RowsOf(sums), (Rows{{1, 3}, {3, 7}, {5, 11}}));
  EXPECT_EQ(m.TryCall("CumulativeSum", {Empty(type::kChar), 1}), Error::ElementType);

  const Value itself = Matrix({{2, 3, 4}});
  itself.Call("CumulativeProduct", {itself, 2});
  EXPECT_EQ(RowsOf(itself), (Rows{{2, 6, 24}}));
  const Value complex = Empty(type::kComplex);
  Matrix({{2, 3, 4}}, type::kFloat).Call("CumulativeProduct", {complex, 2});
  EXPECT_EQ(complex[0][2].Read<nubo::Complex>(), (nubo::Complex{24, 0}));
}

TEST_F(LayerEngine, AHalfShiftAndItsInverseRestoreTheOrder) {
  const Value row = Matrix({{1, 2, 3, 4, 5}}, type::kShort);
  const Value shifted = Empty(type::kShort), back = Empty(type::kShort);
  EXPECT_EQ(row.Call("CopyDim0", {shifted, 2}), 0);
  EXPECT_EQ(RowsOf(shifted), (Rows{{4, 5, 1, 2, 3}}));
  EXPECT_EQ(shifted.Call("CopyDim1", {back, 2}), 0);
  EXPECT_EQ(RowsOf(back), RowsOf(row));
  EXPECT_EQ(row.Call("CopyDim0", {row, 2}), 0);
  EXPECT_EQ(RowsOf(row), RowsOf(shifted));
  EXPECT_EQ(row.Call("CopyDim0", {back, 0}), -1);
  EXPECT_EQ(row.TryCall("CopyDim0", {Empty(), 2}), Error::ElementType);
  EXPECT_EQ(RowsOf(back), (Rows{{1, 2, 3, 4, 5}}));

  const Value square = Matrix({{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  square.Call("CopyDim1", {square, -1});
  EXPECT_EQ(RowsOf(square)[2], (Numbers{0, 0, 1, 0}));
}

}  // namespace
}  // namespace kavolt::test
