#include <cmath>
#include <limits>
#include <numbers>

#include "abi/host_routines.h"
#include "core/project/project.h"
#include "core/values/worksheet_value.h"
#include "value/matrix/matrix_fixture.h"

namespace kavolt::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsNan;
using testing::Pointwise;
using MatrixMethods = MatrixTest;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
const Rows kWide = {{1, 2, 3}, {4, 5, 6}};
const Rows kSquare = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

struct Case {
  const char* method;
  Arguments arguments;
  int answer;
  Rows result;
};

TEST_F(MatrixMethods, ChangeALayerOfAnyTypeInPlace) {
  const Value ones = Matrix({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  const Value topLeft = Matrix({{1, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const Value patch = Matrix({{8, 9}, {7, 7}}, type::kChar);
  const Value swap = Vector({1, 0}, type::kUInt), twice = Vector({0, 0}, type::kUInt);
  const Value beyond = Vector({1, 2}, type::kUInt), pair = Vector({8, 9});
  const Case cases[] = {
      {"FlipLeftRight", {}, 1, {{3, 2, 1}, {6, 5, 4}}},
      {"FlipUpDown", {}, 1, {{4, 5, 6}, {1, 2, 3}}},
      {"Transpose", {}, 1, {{1, 4}, {2, 5}, {3, 6}}},
      {"Rotate", {450}, 1, {{3, 6}, {2, 5}, {1, 4}}},
      {"Rotate", {180}, 1, {{6, 5, 4}, {3, 2, 1}}},
      {"Rotate", {-90}, 1, {{4, 1}, {5, 2}, {6, 3}}},
      {"Rotate", {45}, 0, kWide},
      {"Reorder", {1}, 1, {{1, 4, 2}, {5, 3, 6}}},
      {"Reorder", {0}, 1, {{1, 3, 5}, {2, 4, 6}}},
      {"CircularShift", {3, -1}, 1, {{6, 4, 5}, {3, 1, 2}}},
      {"PermuteRows", {swap, 1, -1}, 1, {{1, 5, 6}, {4, 2, 3}}},
      {"PermuteRows", {twice, 0, -1}, 0, {{1, 2, 3}, {1, 2, 3}}},
      {"PermuteRows", {beyond, 0, -1}, 0, kWide},
      {"SetIdentity", {2, 3}, 0, {{1, 0, 0}, {0, 1, 0}}},
      {"SetIdentity", {1, -1}, 0, {{1}}},
      {"SetIdentity", {3, 0}, -1, kWide},
      {"SetBlock", {patch, 1, 2}, 1, {{1, 2, 3}, {4, 5, 8}}},
      {"SetBlock", {patch, 2, 0}, 1, kWide},
      {"SetBlock", {patch, -1, 0}, 0, kWide},
      {"SetBlockConverted", {patch, 1, 0}, 1, {{1, 8, 9}, {4, 7, 7}}},
      {"SetRow", {pair, 1}, 1, {{1, 2, 3}, {8, 9, 6}}},
      {"SetColumn", {pair, 2}, 0, {{1, 2, 8}, {4, 5, 9}}},
      {"CopyFromVector", {pair, 1}, 4, {{8, 9, 3}, {4, 5, 6}}},
      {"CopyFromVector", {pair, 0}, 4, {{8, 2, 3}, {9, 5, 6}}},
      {"FilterWithKernel", {ones, 0, 0}, 1, {{12, 21, 16}, {12, 21, 16}}},
      {"FilterWithKernel", {topLeft, 1, 1}, 1, {{5, 4, 5}, {2, 1, 2}}},
      {"FilterWithKernel", {ones, 2, 0}, 0, kWide},
      {"FilterByWindow", {3, 1}, 1, {{4, 4, 5}, {2, 3, 3}}},
      {"FilterByWindow", {3, 0}, 1, {{0, 2, 0}, {0, 2, 0}}},
      {"FilterByWindow", {5, 1}, 0, kWide},
      {"ReplaceByThreshold1", {2.5, 9}, 1, {{9, 9, 3}, {4, 5, 6}}},
      {"ReplaceByThreshold1", {-1, 9}, 1, kWide},
      {"ReplaceByThreshold2", {4, 0}, 1, {{1, 2, 3}, {4, 0, 0}}},
      {"Reduce", {2, 2}, 1, {{3, 4}}},
      {"Reduce", {1, 2}, 0, kWide},
  };
  for (nubo::TypeCode element : kMatrixTypes) {
    for (Case c : cases) {
      SCOPED_TRACE(testing::Message() << c.method << " on type " << element);
      if (c.result == Rows{{3, 4}} && element >= type::kFloat) c.result = {{3, 4.5}};
      const Value m = Empty(element, 2);
      Fill(m[1], kWide);
      EXPECT_EQ(m[1].Call(c.method, c.arguments), c.answer);
      EXPECT_EQ(RowsOf(m[1]), c.result);
      EXPECT_EQ(RowsOf(m[0]), Rows{});
    }
  }
}

TEST_F(MatrixMethods, WriteIntoAnotherMatrixOrOverTheirSource) {
  const Case cases[] = {
      {"LowerTriangle", {0}, 0, {{1, 0, 0}, {4, 5, 0}}},
      {"UpperTriangle", {1}, 0, {{0, 2, 3}, {0, 0, 6}}},
      {"CopyDim0", {2}, 0, {{3, 1, 2}, {6, 4, 5}}},
      {"CopyDim1", {-1}, 0, {{5, 6, 4}, {2, 3, 1}}},
      {"CopyDim0", {1}, 0, {{4, 5, 6}, {1, 2, 3}}},
      {"CopyDim0", {0}, -1, kWide},
      {"GetBlock", {0, 1, -1, -1}, 1, {{2, 3}, {5, 6}}},
      {"GetBlock", {0, 0, 2, 0}, 0, kWide},
      {"GetBlockConverted", {0, 1, 1, 1}, 1, {{4, 5}}},
      {"PadBorder",
       {1, 0},
       1,
       {{0, 0, 0, 0, 0}, {0, 1, 2, 3, 0}, {0, 4, 5, 6, 0}, {0, 0, 0, 0, 0}}},
      {"PadBorder",
       {1, 1},
       1,
       {{5, 4, 5, 6, 5}, {2, 1, 2, 3, 2}, {5, 4, 5, 6, 5}, {2, 1, 2, 3, 2}}},
      {"PadBorder", {2, 1}, 0, kWide},
      {"PadBorder", {1, 2}, 0, kWide},
      {"Difference", {0, 1}, 0, kWide},
      {"Difference", {1, 1}, 0, {{3, 3, 3}}},
      {"Difference", {2, 2}, 0, {{0}, {0}}},
      {"Difference", {2, 1}, 0, {}},
      {"Difference", {-1, 1}, -6, kWide},
  };
  for (nubo::TypeCode element : kMatrixTypes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.method << " on type " << element);
      const Value source = Matrix(kWide, element), other = Matrix({{9}}, element);
      for (const Value* target : {&other, &source}) {
        Arguments arguments = c.arguments;
        arguments.insert(arguments.begin(), *target);
        EXPECT_EQ(source.Call(c.method, arguments), c.answer);
      }
      EXPECT_EQ(RowsOf(source), c.result);
      const bool isRefused = c.result == kWide && c.answer != 0;
      if (c.result != kWide || isRefused) {
        EXPECT_EQ(RowsOf(other), isRefused ? Rows{{9}} : c.result);
      }
    }
  }
}

TEST_F(MatrixMethods, RefuseWhatDoesNotFit) {
  const Value m = Matrix(kWide), ints = Matrix(kWide, type::kInt), empty = Empty();
  const Value vector = Vector({1}), narrow = Vector({}, type::kInt);
  const Value complex = Matrix({{1}}, type::kComplex);
  const std::tuple<ValueRef, const char*, Arguments, Error> cases[] = {
      {m, "Transpose", {1}, Error::ArgumentCount},
      {m, "SetBlock", {m, 0, 0, 0}, Error::ArgumentCount},
      {m[1], "Transpose", {}, Error::MatrixSubscript},
      {empty, "GetMean", {}, Error::NotAllocated},
      {m, "GetRow", {vector, 2}, Error::OutOfRange},
      {m, "GetRow", {vector[0], 0}, Error::NeedsElement},
      {m, "SumColumns", {narrow}, Error::ElementType},
      {m, "CumulativeSum", {ints, 1}, Error::ElementType},
      {m, "LowerTriangle", {vector, 0}, Error::NoBlock},
      {m, "Ceil", {ints}, Error::MatrixElementType},
      {m, "FilterByWindow", {2, 0}, Error::WindowTooSmall},
      {m, "PadBorder", {ints, 1, 0}, Error::OperatorNotSupported},
      {m, "PadBorder", {m, 1 << 30, 0}, Error::Failed},
      {m, "SetDiagonal", {vector, std::numeric_limits<int>::min()}, Error::Failed},
      {m, "GetPhases", {m}, Error::NotAvailable},
      {ints, "RemoveEmptyRows", {0}, Error::NotAvailable},
      {complex, "Inverse", {}, Error::NotAvailable},
      {ints, "AsDoubleMatrix", {ints}, Error::NeedsDoubleMatrix}};
  for (const auto& [matrix, method, arguments, error] : cases)
    EXPECT_EQ(matrix.TryCall(method, arguments), error) << method;
  EXPECT_EQ(RowsOf(m), kWide);
}

// A real value saturates at 32 bits before it is narrowed; an integer only keeps its low bits.
TEST_F(MatrixMethods, BlocksBetweenTypesConvertAsTheirElementsDo) {
  const Value reals = Matrix({{3e9, -3e9, 300, -1.7}}), chars = Matrix({{-1, 100}}, type::kChar);
  const std::tuple<const Value*, nubo::TypeCode, Numbers> cases[] = {
      {&reals, type::kInt, {2147483647, -2147483648.0, 300, -1}},
      {&reals, type::kUInt, {2147483647, 2147483648.0, 300, 4294967295.0}},
      {&reals, type::kByte, {255, 0, 44, 255}},
      {&chars, type::kUInt, {4294967295.0, 100}},
      {&chars, type::kFloat, {-1, 100}}};
  for (const auto& [source, element, expected] : cases) {
    const Value copy = Empty(element), pasted = Matrix({Numbers(expected.size())}, element);
    EXPECT_EQ(source->Call("GetBlock", {copy, 0, 0, 0, -1}), 1);
    EXPECT_EQ(pasted.Call("SetBlock", {*source, 0, 0}), 1);
    EXPECT_EQ(RowsOf(copy), Rows{expected}) << element;
    EXPECT_EQ(RowsOf(pasted), Rows{expected}) << element;
  }
}

TEST_F(MatrixMethods, MayTakeThemselvesAsAnOperand) {
  const Value m = Matrix(kWide, type::kShort);
  m.Call("SetBlock", {m, 0, 1});
  EXPECT_EQ(RowsOf(m), (Rows{{1, 1, 2}, {4, 4, 5}}));
  EXPECT_EQ(m.Call("Concatenate", {2, m, m}), 0);
  EXPECT_EQ(m.Call("Concatenate", {1, Matrix({{1, 2, 3, 4, 5, 6}}, type::kShort), m}), 0);
  EXPECT_EQ(m.Call("Concatenate", {1, Matrix({{1}}, type::kShort), m}), -2);
  EXPECT_EQ(RowsOf(m), (Rows{{1, 1, 2, 1, 1, 2}, {4, 4, 5, 4, 4, 5}, {1, 2, 3, 4, 5, 6}}));
  const Value kernel = Matrix({{1, 2}, {3, 4}});
  kernel.Call("FilterWithKernel", {kernel, 0, 0});
  EXPECT_EQ(RowsOf(kernel), (Rows{{4, 11}, {14, 30}}));
}

TEST_F(MatrixMethods, FillTheBlockOfAVectorThatIsNamed) {
  const Value layers = Empty(type::kUInt, 2);
  Fill(layers[1], {{1, 0, 3}, {4, 5, 6}});
  const std::tuple<const char*, Arguments, Numbers> cases[] = {
      {"GetRow", {1}, {4, 5, 6}},
      {"GetColumn", {2}, {3, 6}},
      {"CopyToVector", {1}, {1, 0, 3, 4, 5, 6}},
      {"CopyToVector", {0}, {1, 4, 0, 5, 3, 6}},
      {"GetDiagonal", {1}, {0, 6}},
      {"GetDiagonal", {-1}, {4}},
      {"GetDiagonal", {3}, {}},
      {"SumColumns", {}, {5, 5, 9}},
      {"AllNonZero", {1, 7.0}, {1, 0, 1}},
      {"AllNonZero", {2, 0.0}, {0, 1}},
      {"AnyNonZero", {2, 7.0}, {1, 1}}};
  for (auto [method, arguments, numbers] : cases) {
    const Value blocks = Create(type::kLocalSeries | type::kUInt, {}, 3);
    arguments.insert(arguments.begin(), blocks[2]);
    layers[1].Call(method, arguments);
    EXPECT_EQ(NumbersOf(blocks[2]), numbers) << method;
    EXPECT_EQ(blocks[1].Call("GetSize"), 0) << method;
  }
  layers[0].Call("SetDiagonal", {Vector({7, 8}, type::kUInt), -1});
  EXPECT_EQ(RowsOf(layers[0]), (Rows{{0, 0, 0}, {7, 0, 0}, {0, 8, 0}}));
}

TEST_F(MatrixMethods, SumsWrapOnlyWhereTheirDestinationDoes) {
  const Value wide = Vector(), narrow = Vector({}, type::kByte), flags = Vector();
  const Value bytes = Matrix({{200}, {100}}, type::kByte);
  bytes.Call("SumColumns", {wide});
  bytes.Call("SumColumns", {narrow});
  EXPECT_THAT(NumbersOf(wide), ElementsAre(300));
  EXPECT_THAT(NumbersOf(narrow), ElementsAre(44));
  Matrix({{1, M}, {2, 3}}).Call("SumColumns", {wide});
  EXPECT_THAT(NumbersOf(wide), ElementsAre(3, M));

  const Value running = Empty();
  bytes.Call("CumulativeProduct", {running, 1});
  EXPECT_EQ(RowsOf(running), (Rows{{200}, {20000}}));
  Matrix(kWide).Call("CumulativeSum", {running, 2});
  EXPECT_EQ(RowsOf(running), (Rows{{1, 3, 6}, {4, 9, 15}}));

  const Value edge = Matrix({{0.5, kNan}}, type::kFloat);
  edge.Call("AllNonZero", {flags, 1, 0.5});
  EXPECT_THAT(NumbersOf(flags), ElementsAre(1, 0));
  edge.Call("AnyNonZero", {flags, 1, 0.5});
  EXPECT_THAT(NumbersOf(flags), ElementsAre(0, 0));
}

TEST_F(MatrixMethods, StatisticsAndSorting) {
  for (nubo::TypeCode element : kMatrixTypes) {
    const Value m = Matrix({{4, 1}, {9, 2}}, element);
    EXPECT_EQ(m.Call<double>("GetMax"), 9);
    EXPECT_EQ(m.Call<double>("GetMin"), 1);
    EXPECT_EQ(m.Call<double>("GetMedian"), 3);
    EXPECT_EQ(m.Call<double>("GetMean"), 4);
    m.Call("Sort", {0});
    EXPECT_EQ(RowsOf(m), (Rows{{9, 4}, {2, 1}}));
  }
  const Value large = Matrix({{-1, 1}}, type::kUInt);
  large.Call("Sort", {1});
  EXPECT_EQ(RowsOf(large), (Rows{{1, 4294967295.}}));

  const Value m = Matrix({{kNan, 5, M, 7, kNan}});
  EXPECT_EQ(m.Call<double>("GetMax"), 7);
  EXPECT_EQ(m.Call<double>("GetMin"), M);
  m.Call("Sort", {0});
  EXPECT_THAT(RowsOf(m)[0], ElementsAre(7, 5, M, IsNan(), IsNan()));
}

TEST_F(MatrixMethods, FiltersTruncateAndStopAtTheLimits) {
  const Value ints = Matrix(kSquare, type::kInt);
  ints.Call("FilterWithKernel", {Matrix({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), 1, 1});
  EXPECT_EQ(RowsOf(ints), (Rows{{3, 4, 4}, {4, 5, 5}, {5, 6, 6}}));
  const Value bytes = Matrix({{60, 10}}, type::kByte);
  const Value kernels = Empty(type::kDouble, 2);
  Fill(kernels[1], {{5}});
  bytes.Call("FilterWithKernel", {kernels[1], 0, 0});
  EXPECT_EQ(RowsOf(bytes), (Rows{{255, 50}}));
  const Value even = Matrix(kSquare);
  even.Call("FilterByWindow", {4, 1});
  EXPECT_EQ(RowsOf(even)[0][0], 5);
}

TEST_F(MatrixMethods, ReplaceByFlags) {
  const std::tuple<nubo::TypeCode, Arguments, Numbers> cases[] = {
      {type::kChar, {10, 10, 0x1C}, {-10, -3, 5, 10}},
      {type::kChar, {5, 300, 0x02}, {-128, -3, 44, 12}},
      {type::kFloat, {0, 7, 0x21}, {7, 7, 7, 7}},
      {type::kDouble, {0, 7, 0x21}, {7, 7, M, M}},
      {type::kDouble, {4, M, 0x1C}, {M, -3, M, M}},
      {type::kComplex, {0, 7, 0x01}, {-128, -3, 5, 12}},
      {type::kComplex, {0, 7, 0x20}, {7, 7, 7, 7}}};
  for (const auto& [element, arguments, result] : cases) {
    const Value m = Matrix({{-128, -3, 5, 12}}, element);
    m.Call("Replace", arguments);
    EXPECT_EQ(RowsOf(m)[0], result);
  }
  const Value m = Matrix({{kNan}});
  m.Call("Replace", {0, 1, 7});
  m.Call("ReplaceByThreshold1", {0, 1});
  EXPECT_THAT(RowsOf(m)[0][0], IsNan());
}

TEST_F(MatrixMethods, RemoveEmptyRows) {
  const std::tuple<Rows, int, int, Rows> cases[] = {
      {{{M, M}, {1, M}, {2, 3}}, 1, -2, {{1, M}, {2, 3}}},
      {{{M, M}, {1, M}, {2, 3}}, 0, -2, {{2, 3}}},
      {{{M}, {M}}, 0, 2, {}}};
  for (const auto& [rows, mode, answer, result] : cases) {
    const Value m = Matrix(rows);
    EXPECT_EQ(m.Call("RemoveEmptyRows", {mode}), answer);
    EXPECT_EQ(RowsOf(m), result);
  }
}

TEST_F(MatrixMethods, FindInRange) {
  const Value m = Matrix(kSquare, type::kInt);
  const Value rows = Vector({}, type::kUInt), columns = Vector({}, type::kUInt);
  EXPECT_EQ(m.Call("FindInRange", {rows, columns, 4, 8, 1, 1, 1, -1, -1}), 0);
  EXPECT_THAT(NumbersOf(rows), ElementsAre(1, 1, 2));
  EXPECT_THAT(NumbersOf(columns), ElementsAre(1, 2, 1));
  m.Call("FindInRange", {rows, columns, 7.0004, M, 3, 0, 0, -1, -1});
  EXPECT_EQ(m.Call("FindInRange", {rows, columns, 1, 9, 1, -1, 0, 3, 3}), -1);
  EXPECT_THAT(NumbersOf(rows), ElementsAre(2));
}

TEST_F(MatrixMethods, InvertsTheHilbertMatrix) {
  Rows hilbert(4, Numbers(4));
  for (int i = 0; i < 16; ++i) hilbert[i / 4][i % 4] = 1.0 / (i / 4 + i % 4 + 1);
  const Rows known = {{16, -120, 240, -140},
                      {-120, 1200, -2700, 1680},
                      {240, -2700, 6480, -4200},
                      {-140, 1680, -4200, 2800}};
  const Value m = Matrix(hilbert);
  EXPECT_EQ(m.Call("Inverse"), 0);
  for (int i = 0; i < 4; ++i) EXPECT_THAT(RowsOf(m)[i], Pointwise(DoubleNear(1e-8), known[i]));
}

TEST_F(MatrixMethods, InversePivotsAndLeavesASingularMatrixAlone) {
  const Value cyclic = Matrix({{0, 2, 0}, {0, 0, 4}, {0x1p-80, 0, 0}}, type::kFloat);
  EXPECT_EQ(cyclic.Call("Inverse"), 0);
  EXPECT_EQ(RowsOf(cyclic), (Rows{{0, 0, 0x1p80}, {0.5, 0, 0}, {0, 0.25, 0}}));

  const std::pair<Rows, int> refused[] = {{{{1, 2}, {2, 4}}, abi::kRoutineSingular},
                                          {kSquare, abi::kRoutineSingular},
                                          {{{0.1, 0.3}, {0.3, 0.9}}, abi::kRoutineSingular},
                                          {{{HUGE_VAL}}, abi::kRoutineBadArgument},
                                          {kWide, -1}};
  for (const auto& [rows, status] : refused) {
    const Value m = Matrix(rows);
    EXPECT_EQ(m.Call("Inverse"), status);
    EXPECT_EQ(RowsOf(m), rows);
  }
  EXPECT_EQ(Matrix({{1}}, type::kInt).Call("Inverse"), -2);
}

TEST_F(MatrixMethods, InverseNeedsTheCoresRoutines) {
  const Value m = Matrix({{4}});
  OfferRoutines(false);
  EXPECT_EQ(m.Call("Inverse"), -3);
  EXPECT_EQ(RowsOf(m), (Rows{{4}}));
  OfferRoutines(true);
  EXPECT_EQ(m.Call("Inverse"), 0);
  EXPECT_EQ(RowsOf(m), (Rows{{0.25}}));
}

TEST_F(MatrixMethods, CrossProductOfRowsColumnsAndLayers) {
  const Value m = Empty(type::kShort, 2);
  Fill(m[0], {{200, 0, 0}, {1, 2, 3}});
  Fill(m[1], {{0, 200, 0}, {4, 5, 6}, {9, 9, 9}});
  EXPECT_EQ(m[0].Call("CrossProduct", {m[1], 2}), -2);
  EXPECT_EQ(m[0].Call("CrossProduct", {m[1], 1}), 0);
  EXPECT_EQ(RowsOf(m[0]), (Rows{{0, 0, -25536}, {-3, 6, -3}}));
  const Value column = Matrix({{1}, {2}, {3}}, type::kFloat);
  column.Call("CrossProduct", {Matrix({{4}, {5}, {6}}, type::kInt), 2});
  EXPECT_EQ(RowsOf(column), (Rows{{-3}, {6}, {-3}}));
}

TEST_F(MatrixMethods, ElementwiseMethodsRefuseAHigherType) {
  const Value m = Assigned({{1, 2}, {3, 4}}, type::kFloat);
  const Value ints = Matrix({{2, 1}, {2, 2}}, type::kInt);
  EXPECT_EQ(m.Call("MultiplyElementwise", {Matrix({{5}})}), 0);
  for (const char* method : {"MultiplyElementwise", "PowerElementwise", "DivideElementwise"})
    EXPECT_EQ(m.Call(method, {ints}), 1);
  EXPECT_EQ(RowsOf(m), (Rows{{2, 2}, {18, 32}}));
}

TEST_F(MatrixMethods, RoundingKeepsWhatIsMissing) {
  const std::tuple<const char*, nubo::TypeCode, nubo::TypeCode, Numbers> cases[] = {
      {"Ceil", type::kDouble, type::kDouble, {3, -2, 2, M}},
      {"Floor", type::kDouble, type::kDouble, {2, -3, 1, M}},
      {"Trunc", type::kFloat, type::kFloat, {2, -2, 1, 0}},
      {"Round", type::kDouble, type::kDouble, {3, -3, 2, M}},
      {"Round", type::kComplex, type::kComplex, {2, -3, 2, M}},
      {"RoundToInt", type::kDouble, type::kInt, {2, -3, 2, 0}},
      {"AsDoubleMatrix", type::kInt, type::kDouble, {2, -2, 1, 0}}};
  for (const auto& [method, from, to, result] : cases) {
    const Value target = Empty(to);
    EXPECT_EQ(Matrix({{2.5, -2.5, 1.7, M}}, from).Call(method, {target}), 0);
    EXPECT_EQ(RowsOf(target)[0], result) << method;
  }
}

TEST_F(MatrixMethods, ComplexElementsKeepBothParts) {
  const Value z = Empty(type::kComplex), part = Empty();
  EXPECT_EQ(z.Call("Compose", {Matrix({{3, -1, 3}}), Matrix({{4}})}), -1);
  z.Call("Compose", {Matrix({{3, -1, 3}}), Matrix({{4, 0, M}})});
  z.Call("GetAmplitudes", {part});
  EXPECT_EQ(RowsOf(part), (Rows{{5, 1, M}}));
  z.Call("GetPhases", {part});
  EXPECT_EQ(RowsOf(part)[0][1], std::numbers::pi);
  z.Call("Conjugate");
  z.Call("Sort", {1});
  z.Call("GetImaginaryParts", {part});
  EXPECT_EQ(RowsOf(part), (Rows{{0, -4, M}}));
  z.Call("GetRealParts", {part});
  EXPECT_EQ(RowsOf(part), (Rows{{-1, 3, 3}}));

  z.Assign(Complex{0, 1});
  z.Call("CumulativeProduct", {z, 2});
  EXPECT_THAT(Elements<Complex>(z[0], 3),
              ElementsAre(Complex{0, 1}, Complex{-1, 0}, Complex{0, -1}));
  z.Call("Reduce", {2, 2});
  z.Apply(OpCode::Power, 2);
  EXPECT_THAT(Elements<Complex>(z[0], 2), ElementsAre(Complex{0, -0.5}, Complex{-1, 0}));
  const Value column = Empty(type::kComplex);
  z.Assign(z);
  column.Assign(z);
  column.Call("Transpose");
  z.Apply(OpCode::Multiply, column);
  EXPECT_EQ(z[0][0].Read<Complex>(), (Complex{0.75, 0}));
}

TEST_F(MatrixMethods, CopyBlocksToAndFromWorksheets) {
  SetColumn("In_A", {1, 2, 3});
  SetColumn("In_B", {4, 5});
  SetColumn("Out_A", {0});
  core::WorksheetValue book(core.GetProject(), {"In", "Out"});
  const ValueRef sheets(values, {&book});
  const Value m = Empty();
  EXPECT_EQ(m.Call("CopyFromWorksheet", {sheets, 0, 9, 1, -1}), 1);
  EXPECT_EQ(RowsOf(m), (Rows{{2, 5}, {3, M}}));
  EXPECT_EQ(m.Call("SetBlock", {sheets, 3, 0, -1, -1}), 0);
  EXPECT_EQ(m.TryCall("SetBlock", {sheets, 0, 2, -1, -1}), Error::Refused);
  EXPECT_EQ(m.Call("SetBlock", {sheets, 0, 1, 0, 1}), 1);
  EXPECT_EQ(RowsOf(m), (Rows{{4}}));

  EXPECT_EQ(Matrix(kWide, type::kByte).Call("GetBlock", {sheets[1], 0, 1, 1, 2}), 1);
  EXPECT_THAT(Column("Out_A"), ElementsAre(2, 5));
  EXPECT_THAT(Column("Out_B"), ElementsAre(3, 6));
  EXPECT_EQ(m.Call("GetBlock", {sheets[2], 0, 0, 0, 0}), 0);
}

}  // namespace
}  // namespace kavolt::test
