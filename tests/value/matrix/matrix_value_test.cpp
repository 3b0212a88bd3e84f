// Matrices as values: declaration, elements, operators, and the exchange with variants.

#include "platform/variant.h"
#include "value/matrix/matrix_fixture.h"

namespace kavolt::test {
namespace {

using platform::SafeArray;
using platform::Variant;
using platform::VarType;
using MatrixValue = MatrixTest;

template <class T>
Variant ArrayOf(const std::vector<T>& elements, std::vector<platform::ArrayBound> bounds) {
  SafeArray array = *SafeArray::Create(platform::kVarTypeOf<T>, std::move(bounds));
  std::ranges::copy(elements, array.Elements<T>().begin());
  return Variant(std::move(array));
}

TEST_F(MatrixValue, TheTypeWordChoosesTheKind) {
  EXPECT_EQ(Create(0xC0005)->GetTypeCode(), 0x80005);
  EXPECT_EQ(Create(0xC0008)->GetTypeCode(), 0x40008);
  EXPECT_EQ(Create(0x8000C)->GetTypeCode(), 0x4000C);
  for (nubo::TypeCode code : {0x40002, 0x40007, 0x8000D, 0x4000F, 0x4001B})
    EXPECT_THROW(Create(code), core::ValueError) << code;
  const Value root = Create(type::kMatrixRoot);
  EXPECT_EQ(root.TryCall("SetSize", {1, 1}), Error::NotSupported);
  EXPECT_EQ(root.TryCall("Transpose"), Error::NotAvailable);
}

TEST_F(MatrixValue, IsDeclaredFromASizeAMatrixOrAColumn) {
  constexpr nubo::TypeCode kInts = type::kLocalMatrix | type::kInt;
  EXPECT_EQ(RowsOf(Create(kInts, {1, 2})), (Rows{{0, 0}}));
  const Value layers = Empty(type::kDouble, 2);
  Fill(layers[1], {{2.9, -2.9, 1e10}});
  EXPECT_EQ(RowsOf(Create(kInts, {layers[1]})), (Rows{{2, -2, 2147483647}}));
  EXPECT_EQ(RowsOf(Create(type::kLocalMatrix | type::kDouble, {layers[1]})), RowsOf(layers[1]));
  SetColumn("S_A", {4, 5});
  EXPECT_EQ(RowsOf(Create(kInts, {Create(type::kBoundSeries | type::kDouble, {"S_A"})})),
            (Rows{{4}, {5}}));
}

TEST_F(MatrixValue, ALinkedCopyWritesItselfBack) {
  const Value source = Matrix({{1, 2, 3}});
  core::SourceObject reference(source.Ref(), type::kSourceReference);
  const Value rows = Create(type::kInt), columns = Create(type::kInt);
  for (int link : {0, 1}) {
    const Value copy = Create(type::kLocalMatrix | type::kFloat, {reference, link});
    copy.Call("Transpose");
    EXPECT_EQ(copy.Call("GetSourceLink", {rows, columns}), link);
    EXPECT_EQ(columns.Read<int>(), link ? 3 : -1);
    EXPECT_EQ(copy->CommitToSource(), Error::None);
    EXPECT_EQ(RowsOf(source), link ? (Rows{{1}, {2}, {3}}) : (Rows{{1, 2, 3}}));
  }
}

TEST_F(MatrixValue, ResizingKeepsTheSequenceAndRefusesImpossibleSizes) {
  const Value m = Matrix({{1, 2, 3}, {4, 5, 6}}, type::kShort);
  m.Call("SetSize", {2, 4});
  const Rows resized = {{1, 2, 3, 4}, {5, 6, 0, 0}};
  for (auto [rows, columns] : {std::pair{0, 5}, {-2, -3}, {65536, 65537}, {1 << 30, 4}})
    EXPECT_EQ(m.TryCall("SetSize", {rows, columns}), Error::Failed);
  EXPECT_EQ(RowsOf(m), resized);
}

TEST_F(MatrixValue, SubscriptsAreChecked) {
  const Value flat = Matrix({{1, 2}});
  const Value layers = Empty(type::kDouble, 2);
  const std::pair<ValueRef, Error> cases[] = {
      {flat, Error::OutOfRange},           {flat[0], Error::OutOfRange},
      {flat[-1][0], Error::OutOfRange},    {flat[0][2], Error::MatrixSubscript},
      {flat[0][0][0], Error::Failed},      {layers, Error::Failed},
      {layers[2], Error::MatrixSubscript}, {layers[-1][0][0], Error::MatrixSubscript}};
  double number = 0;
  for (const auto& [part, error] : cases)
    EXPECT_EQ(part->GetElement(number, part.Ref().subscript), error);
  EXPECT_EQ(flat[-3][0].TryApply(OpCode::Assign, 9), Error::Failed);
  EXPECT_EQ(RowsOf(flat), (Rows{{1, 2}}));
}

TEST_F(MatrixValue, APointerReachesTheElementsRowByRow) {
  const Value m = Matrix({{1, 2}, {3, 4}}, type::kShort);
  const Value pointer = values.CreatePointer({type::kShort});
  pointer.Assign(m);
  pointer[2].Assign(9);
  EXPECT_EQ(RowsOf(m), (Rows{{1, 2}, {9, 4}}));
}

TEST_F(MatrixValue, ElementsConvertByWidth) {
  const std::tuple<nubo::TypeCode, double, double> stores[] = {{type::kByte, 300, 44},
                                                               {type::kShort, 70000, 4464},
                                                               {type::kUInt, 3e9, 2147483647},
                                                               {type::kUInt, -1, 4294967295.},
                                                               {type::kFloat, 0.1, double{0.1F}},
                                                               {type::kComplex, 2.5, 2.5}};
  for (auto [element, given, stored] : stores)
    EXPECT_EQ(RowsOf(Matrix({{given}}, element))[0][0], stored);
  for (nubo::TypeCode element : {type::kFloat, type::kDouble, type::kComplex})
    EXPECT_EQ(Matrix({{3e9}}, element)[0][0].Read<std::int16_t>(), -1);
}

TEST_F(MatrixValue, MultipliesAsMatricesOnlyOnceAssigned) {
  for (nubo::TypeCode element :
       {type::kShort, type::kUInt, type::kFloat, type::kDouble, type::kComplex}) {
    const Value a = Assigned({{1, 2, 3}, {4, 5, 6}}, element);
    const Value b = Matrix({{7, 8}, {9, 10}, {11, 12}});
    a.Apply(OpCode::Multiply, b);
    EXPECT_EQ(a.TryApply(OpCode::Multiply, b), Error::ShapeMismatch);
    EXPECT_EQ(RowsOf(a), (Rows{{58, 64}, {139, 154}}));

    const Value square = Matrix({{1, 2}, {3, 4}}, element);
    square.Apply(OpCode::Multiply, square);
    EXPECT_EQ(RowsOf(square), (Rows{{1, 4}, {9, 16}}));
    square.Apply(OpCode::Multiply, square);
    EXPECT_EQ(RowsOf(square), (Rows{{37, 68}, {153, 292}}));
  }
}

TEST_F(MatrixValue, TheProductPassesOnWhatIsMissingOrOverflows) {
  const Value a = Assigned({{1, M}, {1e200, 0}, {1, 2}});
  values.SetGuards({1});
  a.Apply(OpCode::Multiply, Matrix({{1e200, 0}, {3, 4}}));
  EXPECT_EQ(RowsOf(a), (Rows{{M, M}, {M, 0}, {1e200, 8}}));
}

TEST_F(MatrixValue, OperatorsTakeNumbersElementsAndBlocks) {
  const Value m = Empty();
  m.Assign(5);
  EXPECT_EQ(RowsOf(m), (Rows{{5}}));
  m.Assign(Matrix({{1, M}, {3, 4}}));
  m.Apply(OpCode::Add, m[0][0]);
  m.Apply(OpCode::Divide, Matrix({{2}, {0}}, type::kInt));
  m[1][1].Apply(OpCode::Power, 2);
  m.Apply({OpCode::Assign, OperatorWord::kNegate}, m);
  EXPECT_EQ(RowsOf(m), (Rows{{-1, M}, {M, -25}}));

  nubo::OperatorOptions options{.broadcast = true};
  EXPECT_EQ(m.TryApply(OpCode::Assign, Matrix({{7}}), &options), Error::None);
  EXPECT_EQ(RowsOf(m), (Rows{{7, 7}, {7, 7}}));

  const Value bytes = Matrix({{255, 1}}, type::kByte);
  bytes.Apply(OpCode::Increment);
  EXPECT_EQ(RowsOf(bytes), (Rows{{0, 2}}));
}

TEST_F(MatrixValue, AFailedOperatorChangesNothing) {
  const Value m = Assigned({{8, 6}}, type::kInt);
  EXPECT_EQ(m.TryApply(OpCode::Divide, Matrix({{2, 0}})), Error::Failed);
  EXPECT_EQ(m.TryApply(OpCode::Add, Matrix({{1}, {2}})), Error::ShapeMismatch);
  EXPECT_EQ(m.TryApply(OpCode::Assign, Empty()), Error::BadPosition);
  EXPECT_EQ(m.TryApply(OpCode::Assign, Vector({1})), Error::NotSupported);
  EXPECT_EQ(RowsOf(m), (Rows{{8, 6}}));
  const Value unassigned = Matrix({{1}});
  EXPECT_EQ(unassigned.TryApply(OpCode::Xor, m), Error::Failed);
  EXPECT_EQ(RowsOf(unassigned), (Rows{{1}}));
}

TEST_F(MatrixValue, ComparisonsNeedEqualShapesAndChangeNothing) {
  const Rows rows = {{1, 2}, {3, 4}};
  const Value m = Matrix(rows);
  EXPECT_TRUE(m.Holds(OpCode::Equal, Matrix(rows, type::kByte)));
  EXPECT_FALSE(m.Holds(OpCode::NotEqual, m));
  EXPECT_FALSE(m.Holds(OpCode::Equal, Matrix({{1, 2}})));
  EXPECT_TRUE(m.Holds(OpCode::NotEqual, Matrix({{1, 2}})));
  EXPECT_TRUE(m.Holds(OpCode::LessOrEqual, 4));
  EXPECT_FALSE(m.Holds(OpCode::Less, 4));
  EXPECT_EQ(RowsOf(m), rows);
  EXPECT_FALSE(Empty().Holds(OpCode::Equal, 0));
}

TEST_F(MatrixValue, EveryRealTypeRoundTripsThroughArraysAndRawBytes) {
  for (nubo::TypeCode element : kRealTypes) {
    const Value m = Matrix({{1, 2, -3}, {4, 5, 6}}, element);
    Variant typed, boxed, raw;
    ASSERT_EQ(m->ToSafeArray(typed, {}), Error::None);
    ASSERT_EQ(m->GetElementVariant(boxed, {}), Error::None);
    ASSERT_EQ(m->ExportRaw(raw, {}), Error::None);
    for (const Variant* array : {&typed, &boxed}) {
      EXPECT_EQ(array->Array()->Bounds()[0].lower, 1);
      EXPECT_EQ(array->Array()->Bounds()[1].count, 3);
      EXPECT_EQ(array->Array()->At(1).To<int>(), 4);
      const Value copy = Empty(element);
      EXPECT_EQ(copy->FromVariantArray(*array, {}), Error::None);
      EXPECT_EQ(RowsOf(copy), RowsOf(m));
    }
    const Value copy = Empty(element);
    EXPECT_EQ(copy->ImportRaw(raw, {}), Error::None);
    EXPECT_EQ(RowsOf(copy), RowsOf(m));
  }
  Variant none;
  EXPECT_EQ(Matrix({{1}}, type::kComplex)->ToSafeArray(none, {}), Error::ArrayAccess);
  EXPECT_EQ(Matrix({{1}})->ExportRaw(none, 0), Error::ArrayDimensions);
}

TEST_F(MatrixValue, ReadsAnArrayOfColumnsOnlyIfAllOfThemFit) {
  const Variant first = ArrayOf<double>({1.9, 300}, {{2, 0}});
  const auto columns = [&](const Variant& second) {
    return ArrayOf<Variant>({first, second}, {{2, 5}});
  };
  const Value m = Empty(type::kByte);
  EXPECT_EQ(m->FromVariantArray(columns(ArrayOf<std::int16_t>({3, 4}, {{2, 1}})), {}), Error::None);

  const std::pair<Variant, Error> refused[] = {
      {columns(ArrayOf<double>({3}, {{1, 0}})), Error::Refused},
      {columns(Variant(5.0)), Error::Refused},
      {columns(ArrayOf<Variant>({Variant(1.0), Variant(300.0)}, {{2, 0}})),
       Error::VariantConversion},
      {ArrayOf<std::string>({"a"}, {{1, 0}, {1, 0}}), Error::Failed},
      {first, Error::Refused}};
  for (const auto& [array, error] : refused) EXPECT_EQ(m->FromVariantArray(array, {}), error);
  EXPECT_EQ(m->FromSafeArray(first, {}, 2, 2), Error::MatrixSubscript);
  EXPECT_EQ(RowsOf(m), (Rows{{1, 3}, {44, 4}}));
}

TEST_F(MatrixValue, ExchangesWithAVariantValue) {
  const Rows rows = {{1, 2, 3}, {4, 5, 6}};
  const Value variant = Create(type::kVariant);
  const Value m = Empty(type::kInt);
  EXPECT_EQ(m.Call("SetFromVariantArg", {variant}), 0);
  Matrix(rows).CallInto(&*variant, "GetAsVariant");
  EXPECT_EQ(m.Call("SetFromVariantArg", {variant}), 1);
  EXPECT_EQ(RowsOf(m), rows);
  m.Apply({OpCode::Subtract, OperatorWord::kNegate}, variant);
  EXPECT_EQ(RowsOf(m), (Rows{{2, 4, 6}, {8, 10, 12}}));
}

}  // namespace
}  // namespace kavolt::test
