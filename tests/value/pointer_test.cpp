#include "platform/variant.h"
#include "support/value_fixture.h"

namespace kavolt::test {
namespace {

using testing::ElementsAre;

constexpr std::uint32_t kOneMoreLevel = 1U << 28;

class Pointers : public ValueTest {
 protected:
  // Element i is 10 i.
  Value Tens(nubo::TypeCode code, int count) {
    Value array = Create(code, {}, count);
    for (int i = 0; i < count; ++i) array[i].Assign(10 * i);
    return array;
  }

  // Three blocks of four elements.
  Value Blocks() {
    Value series = Create(type::kLocalSeries | type::kDouble, {}, 3);
    for (int block = 0; block < 3; ++block) series[block].Call("SetSize", {4});
    return series;
  }

  Value PointerTo(const ValueRef& target) { return Create(type::kPointer, {target}); }
};

TEST_F(Pointers, AViewPutsItsIndicesFirst) {
  const Value series = Blocks();
  const Value block = Create(type::kView, {series[2]});
  const Value element = Create(type::kView, {block[3]});
  EXPECT_EQ(element->GetTypeCode(), series->GetTypeCode());
  EXPECT_TRUE(element->SetInt(6));
  element.Apply(OpCode::Add, 1);
  EXPECT_EQ(series[2][3].Read<double>(), 7);

  block.Call("SetSize", {9});
  EXPECT_EQ(series[2].Call("GetSize"), 9);
  EXPECT_EQ(series[0].Call("GetSize"), 4);
  EXPECT_EQ(element->SetElement(1, {0, 0}), Error::Failed);
}

TEST_F(Pointers, ThePlainOperationsOfAViewUseItsSubscript) {
  const Value array = Tens(type::kInt, 3);
  const Value view = Create(type::kView, {array[2]});
  std::int32_t number = 0;
  EXPECT_TRUE(view->GetInt(number));
  EXPECT_EQ(number, 20);
  EXPECT_TRUE(view->SetDouble(2.5));
  EXPECT_EQ(array[2].Read<int>(), 2);
  EXPECT_TRUE(view->SetText("2 + 3"));
  EXPECT_FALSE(view->SetText("unknown"));
  EXPECT_THAT(Elements<int>(array, 3), ElementsAre(0, 10, 5));
}

TEST_F(Pointers, AnEmptyViewIsBoundOnceByAssignment) {
  const Value array = Tens(type::kInt, 3);
  const Value view = Create(type::kView);
  EXPECT_EQ(view->GetTypeCode(), type::kView);
  EXPECT_EQ(view.TryApply(OpCode::Assign, 1), Error::NoTarget);
  const auto bind = [&](OpCode code) {
    nubo::OperatorOptions options{.bind = true};
    const Error error = view.TryApply(code, array[1], &options);
    EXPECT_FALSE(options.bind);
    return error;
  };
  EXPECT_EQ(bind(OpCode::Add), Error::BadBind);
  EXPECT_EQ(bind(OpCode::Assign), Error::None);
  EXPECT_EQ(bind(OpCode::Assign), Error::BadBind);
  EXPECT_EQ(view.Read<int>(), 10);
}

TEST_F(Pointers, AReferenceMovesAlongItsTarget) {
  const Value array = Tens(type::kDouble, 8);
  const Value p = Create(type::kPointer);
  EXPECT_EQ(p.Read<double>(), 0);
  EXPECT_EQ(p[0].TryApply(OpCode::Assign, 1), Error::NoTarget);
  p.Apply(OpCode::PointAt, array[4]);
  EXPECT_EQ(p.Read<double>(), 1);
  EXPECT_EQ(p[2].Read<double>(), 60);
  p.Apply(OpCode::Increment);
  p.Apply(OpCode::Subtract, 3);
  EXPECT_EQ(p[0].Read<double>(), 20);
  EXPECT_EQ(p[6].TryApply(OpCode::Assign, 1), Error::OutOfRange);

  const Value q = Create(type::kPointer);
  q.Assign(p);
  q[1].Assign(-1);
  EXPECT_EQ(array[3].Read<double>(), -1);

  const Value whole = PointerTo(array);
  EXPECT_EQ(whole[1].TryApply(OpCode::Assign, 1), Error::PointerIndex);
  EXPECT_EQ(whole.TryApply(OpCode::Increment), Error::Failed);
  EXPECT_EQ(whole[0][5].Read<double>(), 50);

  const Value three = Create(type::kPointer, {}, 3);
  three[1].Apply(OpCode::PointAt, array[1]);
  EXPECT_EQ(three[1][4].Read<double>(), 50);
  EXPECT_EQ(three[3].TryApply(OpCode::PointAt, array), Error::PointerIndex);
}

TEST_F(Pointers, OnlyPositionsInOneRowAreOrdered) {
  const Value series = Blocks();
  const Value p = PointerTo(series[0][1]);
  const Value later = PointerTo(series[0][3]);
  const Value otherBlock = PointerTo(series[1][1]);
  const Value null = Create(type::kPointer);
  EXPECT_TRUE(p.Holds(OpCode::Less, later));
  EXPECT_TRUE(p.Holds(OpCode::NotEqual, otherBlock));
  EXPECT_EQ(p.TryApply(OpCode::Less, otherBlock), Error::Failed);
  EXPECT_TRUE(null.Holds(OpCode::Less, p));
  EXPECT_TRUE(null.Holds(OpCode::Equal, {}));

  nubo::PointerRelation relation{};
  later->ComparePointer(p.Ref(), relation);
  EXPECT_EQ(relation, nubo::PointerRelation::After);
  p->ComparePointer(otherBlock.Ref(), relation);
  EXPECT_EQ(relation, nubo::PointerRelation::Unrelated);
}

TEST_F(Pointers, ChainsAreFollowedAndCyclesRefused) {
  const Value number = Create(type::kInt, {7});
  const Value p = PointerTo(number);
  const Value q = PointerTo(p);
  nubo::ObjectRef ref = q.Ref();
  EXPECT_EQ(q->Dereference(ref), Error::None);
  EXPECT_EQ(ref.object, &*number);

  p.Apply(OpCode::PointAt, q[0]);
  q.Apply(OpCode::PointAt, p[0]);
  ref = q.Ref();
  EXPECT_EQ(q->Dereference(ref), Error::Failed);
  EXPECT_EQ(q[0].TryApply(OpCode::Assign, 1), Error::Failed);
}

TEST_F(Pointers, ACastToABaseFollowsTheTags) {
  const Value derived = Create(type::kInt, {1});
  const Value base = Create(type::kInt, {2});
  derived->SetTag(&*base);
  const Value p = Create(type::kPointer);
  p.Apply({OpCode{1}, OperatorWord::kToBase}, PointerTo(derived));
  EXPECT_EQ(p[0].Read<int>(), 2);
  EXPECT_EQ(p.TryApply({OpCode{2}, OperatorWord::kToBase}, PointerTo(derived)), Error::Failed);
}

TEST_F(Pointers, TypedPointersReachMemoryAsInC) {
  const Value array = Tens(type::kShort, 6);
  const Value p = values.CreatePointer({type::kShort});
  EXPECT_EQ(p[0].TryApply(OpCode::Assign, 1), Error::NoTarget);
  p.Apply({OpCode::Assign, OperatorWord::kFromArray}, array);
  p.Apply(OpCode::Add, 3);
  p[-1].Apply(OpCode::Multiply, 2);
  EXPECT_EQ(array[2].Read<int>(), 40);

  const Value pp = values.CreatePointer({kOneMoreLevel | type::kShort});
  pp.Apply(OpCode::PointAt, p);
  EXPECT_EQ(pp[0][1].Read<int>(), 40);
  pp[0].Apply(OpCode::PointAt, array[5]);
  EXPECT_EQ(p[0].Read<int>(), 50);
  EXPECT_TRUE(pp[0].Holds(OpCode::Equal, p));

  platform::Variant variant;
  p->GetElementVariant(variant, {});
  EXPECT_TRUE(variant.IsReference());
  EXPECT_EQ(variant.To<int>(), 50);

  EXPECT_EQ(p.TryApply(OpCode::AddressFromInteger, 4096), Error::Failed);
  p.Apply(OpCode::AddressFromInteger, 0);
  EXPECT_EQ(p.Read<double>(), 0);
}

// What a pointer reaches is worked on at full width, as a variable is.
TEST_F(Pointers, ElementsBehindAPointerWrapAndDivideAsVariablesDo) {
  std::int32_t numbers[] = {INT32_MIN, INT32_MIN, -8, 5};
  const Value p = values.CreatePointer({type::kInt});
  ASSERT_EQ(p->SetPointer(numbers), Error::None);
  p[0].Apply(OpCode::Divide, -1);
  p[1].Apply(OpCode::Remainder, -1);
  nubo::OperatorOptions mean{.divisor = 4};
  EXPECT_EQ(p[2].TryApply(OpCode::Add, 0, &mean), Error::None);
  EXPECT_EQ(p[3].TryApply(OpCode::Divide, 0), Error::Failed);
  EXPECT_THAT(numbers, ElementsAre(INT32_MIN, 0, -2, 5));

  std::int8_t small[] = {9};
  const Value q = values.CreatePointer({type::kChar});
  ASSERT_EQ(q->SetPointer(small), Error::None);
  nubo::OperatorOptions wide{.divisor = 256};
  EXPECT_EQ(q[0].TryApply(OpCode::Add, 0, &wide), Error::None);
  EXPECT_EQ(small[0], 0);
  nubo::OperatorOptions none{.divisor = 0};
  small[0] = 9;
  EXPECT_EQ(q[0].TryApply(OpCode::Add, 1, &none), Error::Failed);
  EXPECT_EQ(small[0], 9);

  // A missing operand makes an element missing only where an arithmetic operator takes it.
  double reals[] = {1, 2, 3};
  const Value r = values.CreatePointer({type::kDouble});
  ASSERT_EQ(r->SetPointer(reals), Error::None);
  EXPECT_FALSE(r[0].Holds(OpCode::Equal, kMissingValue));
  EXPECT_EQ(r[1].TryApply(OpCode::Remainder, kMissingValue), Error::Failed);
  r[2].Apply(OpCode::Add, kMissingValue);
  EXPECT_THAT(reals, ElementsAre(1, 2, kMissingValue));
}

TEST_F(Pointers, TablesOfPointers) {
  double row[] = {1, 2};
  double* cells[] = {nullptr, row};
  const Value outside = values.CreatePointer({type::kDouble});
  ASSERT_EQ(outside->Attach(cells, 2), Error::None);
  outside[0].Assign(outside[1]);
  outside[0].Apply(OpCode::Increment);
  EXPECT_EQ(cells[0], row + 1);
  EXPECT_EQ(outside[0][0].Read<double>(), 2);

  const Value own = values.CreatePointer({4U << 24 | type::kDouble});
  own[3].Assign(outside[1]);
  EXPECT_EQ(own[3][1].Read<double>(), 2);
  EXPECT_EQ(own[2][0].TryApply(OpCode::Assign, 1), Error::NoTarget);
  EXPECT_EQ(own[4].TryApply(OpCode::Assign, outside[1]), Error::NoTarget);
}

TEST_F(Pointers, ComplexElementsHaveMembersAndClonesKeepTheirDepth) {
  Complex row[] = {{1, 2}, {3, 4}};
  Complex* table[] = {row};
  const Value p = values.CreatePointer({kOneMoreLevel | type::kComplex});
  p->SetPointer(table);
  EXPECT_EQ(p[0][1].Call<Complex>("ConjugateInPlace"), (Complex{3, -4}));
  p[0][0].Set("Im", 9);
  EXPECT_THAT(row, ElementsAre(Complex{1, 9}, Complex{3, -4}));

  nubo::ObjectRef item;
  nubo::ValuePtr clone;
  void* address = nullptr;
  p->GetPointerItem(item, {});
  ASSERT_EQ(item.object->Clone(clone), Error::None);
  clone->GetPartialAddress(address, 0);
  EXPECT_EQ(address, row);
}

}  // namespace
}  // namespace kavolt::test
