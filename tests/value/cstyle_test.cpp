#include <cmath>

#include "framework/nubo/call_frame.h"
#include "platform/variant.h"
#include "support/value_fixture.h"

namespace kavolt::test {
namespace {

using nubo::DoublePair;
using nubo::DoubleTriple;
using nubo::IntPair;
using nubo::Transfer;
using platform::Variant;
using testing::ElementsAre;

constexpr double M = kMissingValue;

class CStyle : public ValueTest {
 protected:
  static std::string TextOf(const ValueRef& value) {
    std::string text;
    EXPECT_TRUE(value->FormatText(text));
    return text;
  }

  static void* Address(const ValueRef& value) {
    void* data = nullptr;
    EXPECT_EQ(value->GetDataPointer(data), Error::None);
    return data;
  }
};

TEST_F(CStyle, TheFactoryFollowsTheTypeWord) {
  for (nubo::TypeCode code :
       {0, 1, 7, 13, 18, 21, 37, 43, type::kLocalSeries | type::kMatrixRoot}) {
    EXPECT_THROW(Create(code), core::ValueError) << code;
  }
  EXPECT_THROW(Create(type::kDouble, {}, -1), core::ValueError);
  EXPECT_THROW(Create(type::kDouble, {}, INT32_MAX), core::ValueError);

  EXPECT_EQ(Create(type::kBitField | type::kDouble, {}, 5)->GetCount(), 5);
  EXPECT_EQ(Create(type::kBoundSeries | type::kIntPair)->GetTypeCode(), type::kIntPair);
  EXPECT_EQ(Create(type::kPlainSeries | type::kInt)->GetTypeCode(),
            type::kBoundSeries | type::kInt);

  Run("a = 20");
  EXPECT_EQ(Create(type::kInt, {"2*a + 2.9"}).Read<double>(), 42);
  EXPECT_EQ(Create(type::kInt, {"unknown"}).Read<double>(), 0);
  EXPECT_EQ(Create(type::kDouble, {"unknown"}).Read<double>(), M);
  EXPECT_EQ(Create(type::kIntPair, {"2.5"}, 2).Read<IntPair>(), (IntPair{2, 0}));
}

TEST_F(CStyle, DoublesSaturateToAnIntAndThenKeepTheLowBits) {
  const struct {
    nubo::TypeCode code;
    double stored;
    double expected;
  } cases[] = {
      {type::kChar, 300.7, 44}, {type::kChar, 1e10, -1},        {type::kByte, 1e10, 255},
      {type::kShort, -1e10, 0}, {type::kInt, -1e10, INT32_MIN}, {type::kInt, NAN, INT32_MIN},
      {type::kInt, -2.9, -2},   {type::kUInt, 3e9, INT32_MAX},  {type::kFloat, 0.1, 0.1F},
  };
  for (const auto& c : cases) {
    const Value value = Create(c.code);
    ASSERT_TRUE(value->SetDouble(c.stored));
    EXPECT_EQ(value.Read<double>(), c.expected) << c.code << ' ' << c.stored;
  }

  const Value number = Create(type::kInt);
  number->SetDoublePtr(-1e10);
  EXPECT_EQ(number.Read<int>(), -1410065408);

  const Value large = Create(type::kUInt, {3000000000U});
  std::int32_t clamped = 0;
  large->GetInt(clamped);
  EXPECT_EQ(clamped, INT32_MAX);
  EXPECT_EQ(large.Read<int>(), -1294967296);
  EXPECT_EQ(Create(type::kComplex, {3e9, 1}).Read<int>(), -1294967296);
  EXPECT_EQ(Create(type::kBool, {5}).Read<int>(), 1);
}

TEST_F(CStyle, TextsAndVariants) {
  EXPECT_EQ(TextOf(Create(type::kDouble, {M})), "--");
  EXPECT_EQ(TextOf(Create(type::kDouble, {2.0 / 3})), "0.6666666666666666");
  EXPECT_EQ(TextOf(Create(type::kUInt, {UINT32_MAX})), "4294967295");
  EXPECT_EQ(TextOf(Create(type::kFloat, {0.1})), "0.1");
  EXPECT_EQ(Create(type::kFloat, {0.1}).Read<std::string>(), "0.1000000014901161");
  EXPECT_EQ(TextOf(Create(type::kComplex, {2, -3})), "2-3i");
  EXPECT_EQ(TextOf(Create(type::kComplex, {0, 2})), "2i");
  EXPECT_EQ(TextOf(Create(type::kComplex, {2, NAN})), "2");
  EXPECT_EQ(TextOf(Create(type::kDoubleTriple, {1, 2.5, 3})), "(1, 2.5, 3)");
  EXPECT_EQ(Create(type::kChar, {'a'}).Display(), "97 'a'");
  EXPECT_EQ(Create(type::kChar, {"abc"}, 9).Display(), "\"abc\"");
  EXPECT_EQ(Create(type::kInt, {}, 2).Display(), "{...}");

  const auto variantOf = [](const Value& value) {
    Variant variant;
    EXPECT_EQ(value->GetElementVariant(variant, {}), Error::None);
    return variant;
  };
  EXPECT_EQ(variantOf(Create(type::kBool, {5})), Variant::Bool(true));
  EXPECT_EQ(variantOf(Create(type::kUShort, {65535})), Variant(65535));
  EXPECT_EQ(variantOf(Create(type::kChar, {"abc"}, 9)), Variant(std::string("abc")));

  const Value small = Create(type::kByte);
  EXPECT_EQ(small->SetElementVariant(Variant(2.5), {}), Error::None);
  EXPECT_EQ(small->SetElementVariant(Variant(256), {}), Error::VariantConversion);
  EXPECT_EQ(small.Read<int>(), 2);
}

TEST_F(CStyle, CharArraysAreTextsUnlessSubscripted) {
  const Value a = Create(type::kChar, {"abc"}, 6);
  const Value b = Create(type::kChar, {"abd"}, 6);
  EXPECT_TRUE(a.Holds(OpCode::Less, b));
  EXPECT_TRUE(a[1].Holds(OpCode::Equal, b[1]));
  a[1].Assign(b[2]);
  EXPECT_EQ(TextOf(a), "adc");
  a.Assign(b);
  EXPECT_TRUE(a.Holds(OpCode::Equal, b));
  EXPECT_EQ(a.TryApply(OpCode::Add, b), Error::Failed);

  // Only arrays of one length exchange texts; otherwise the first element is assigned.
  const Value longer = Create(type::kChar, {"xyz"}, 20);
  longer.Assign(Create(type::kChar, {"abc"}, 10));
  EXPECT_EQ(TextOf(longer), "ayz");
  longer.Assign(Create(type::kChar, {"abc"}, 20));
  EXPECT_EQ(TextOf(longer), "abc");
  EXPECT_TRUE(longer.Holds(OpCode::Equal, Create(type::kChar, {"abc"}, 4)));
  const Value flags = Create(type::kBool, {}, 6);
  flags.Assign(b);
  EXPECT_EQ(flags[0].Read<int>(), 1);
  EXPECT_EQ(flags[1].Read<int>(), 0);

  EXPECT_FALSE(a->SetText("123456"));
  EXPECT_EQ(TextOf(a), "abd");
  for (int i = 0; i < 6; ++i) a[i].Assign('x');
  EXPECT_EQ(TextOf(a), "xxxxxx");
}

TEST_F(CStyle, AnOverrunOfAGuardedArrayPrintsOneMessage) {
  values.SetGuards(abi::GuardSettings::On(16));
  const auto logAfterWriting = [&](int index) {
    static_cast<double*>(Address(Create(type::kDouble, {}, 3)))[index] = 1;
    return TakeLog();
  };
  EXPECT_EQ(logAfterWriting(2), "");
  EXPECT_EQ(logAfterWriting(3), "An array of 24 bytes was overrun.\n");
  EXPECT_EQ(logAfterWriting(4), "");
  EXPECT_EQ(Create(type::kInt).Read<int>(), -858993460);
  EXPECT_EQ(Create(type::kComplex).Read<Complex>(), Complex());
}

// The guard is looked at when the array is made and again when it goes.
TEST_F(CStyle, TheGuardInForceAtTheEndDecidesTheCheck) {
  values.SetGuards({});
  {
    const Value madeWithout = Create(type::kDouble, {}, 3);
    values.SetGuards(abi::GuardSettings::On(16));
  }
  EXPECT_EQ(TakeLog(), "An array of 24 bytes was overrun.\n");
  {
    const Value madeWith = Create(type::kDouble, {}, 3);
    values.SetGuards({});
  }
  EXPECT_EQ(TakeLog(), "");

  values.SetGuards(abi::GuardSettings::On(8));
  {
    const Value field = Create(type::kBitField | type::kShort, {}, 3);
    EXPECT_EQ(field.Read<int>(), -13108);
    double outside[2] = {1, 2};
    const Value alias = Create(type::kDouble, {}, 2);
    alias->AttachData(outside, 2);
  }
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(CStyle, AliasesShareMemoryAndNeverFreeIt) {
  const Value array = Create(type::kInt, {}, 3);
  const int numbers[] = {1, 2, 3, 4};
  EXPECT_EQ(array->CopyDataIn(numbers, 4, 0), Error::Failed);
  EXPECT_EQ(array->CopyDataIn(numbers, 3, 0), Error::None);
  {
    nubo::ValuePtr clone;
    ASSERT_EQ(array->Clone(clone), Error::None);
    EXPECT_EQ(clone->GetCount(), -1);
    clone->SetElement(30, 2);
  }
  EXPECT_THAT(Elements<int>(array, 3), ElementsAre(1, 2, 30));

  void* address = nullptr;
  EXPECT_EQ(array->LockElement(address, 8, 1), Error::None);
  EXPECT_EQ(array->LockElement(address, 9, 1), Error::Failed);

  // The owned block is still freed by its start, and its end still holds.
  EXPECT_EQ(array->AdvanceData(3), Error::Failed);
  EXPECT_EQ(array->AdvanceData(2), Error::None);
  EXPECT_EQ(array.Read<int>(), 30);
  EXPECT_EQ(array->SetElement(0, 1), Error::OutOfRange);

  array->AttachData(nullptr, 0);
  EXPECT_FALSE(array->SetInt(1));
}

TEST_F(CStyle, BitFieldsMirrorTheirContainer) {
  const struct {
    nubo::TypeCode code;
    int width;
    int offset;
    std::uint32_t before;
    int stored;
    std::uint32_t after;
    int read;
  } cases[] = {
      {type::kInt, 3, 4, 0x50, 2, 0x20, 2},
      {type::kInt, 3, 4, 0, 9, 0x70, 7},
      {type::kShort, 3, 0, 0, -1, 7, 7},
      {type::kChar, 8, 8, 0xFFFF00FF, -2, 0xFFFFFEFF, -2},
      {type::kInt, 0, 0, 0, -2, 0xFFFFFFFE, -2},
      {type::kUInt, 0, 30, 1, 9, 0xC0000001, 3},
  };
  for (const auto& c : cases) {
    std::uint32_t word = c.before;
    const Value field = Create(type::kBitField | c.code, {}, c.width);
    ASSERT_EQ(field->AttachData(&word, c.offset), Error::None);
    field->SetInt(c.stored);
    EXPECT_EQ(word, c.after);
    EXPECT_EQ(field.Read<int>(), c.read);
  }

  std::uint32_t word = 0b1011;
  const Value field = Create(type::kBitField | type::kInt, {}, 2);
  EXPECT_EQ(field->AttachData(&word, 31), Error::OutOfRange);
  field->AttachData(&word, 2);
  EXPECT_EQ(field.Read<int>(), 2);
  field.Apply(OpCode::Add, 5);
  EXPECT_EQ(word, 0b1111U);
  field->ClearData();
  EXPECT_EQ(word, 0b0011U);
}

TEST_F(CStyle, ComplexMembers) {
  const Value z = Create(type::kComplex, {Complex{3, 4}});
  EXPECT_EQ(z.Call<double>("Magnitude"), 5);
  EXPECT_EQ(z.Call<Complex>("Conjugate"), (Complex{3, -4}));
  z.Set("Re", 0);
  EXPECT_DOUBLE_EQ(z.Call<double>("Phase"), M_PI / 2);
  EXPECT_EQ(z.TryCall("Conjugate", {1}), Error::Failed);
  EXPECT_EQ(z.TryCall("Phase", {1}), Error::ArgumentCount);
  EXPECT_EQ(z[1].TryCall("Phase"), Error::OutOfRange);

  z.Set("Im", M);
  EXPECT_EQ(z.Call<double>("Phase"), M);
  EXPECT_EQ(z.Call<double>("Magnitude"), M);
  EXPECT_EQ(z.Call<Complex>("Conjugate"), (Complex{0, M}));
  EXPECT_DOUBLE_EQ(Create(type::kComplex, {3e200, 4e200}).Call<double>("Magnitude"), 5e200);
}

TEST_F(CStyle, TuplesActAsTheirFirstComponent) {
  const Value triples = Create(type::kDoubleTriple, {}, 3);
  triples[2].Assign(DoubleTriple{1, 2, 3});
  triples[2].Set("y", 5);
  triples[2].Write(std::int16_t{-7});
  EXPECT_EQ(triples[2].Read<DoubleTriple>(), (DoubleTriple{-7, 5, 3}));
  EXPECT_EQ(triples[2].Get<double>("z"), 3);
  EXPECT_EQ(triples[2].Read<std::int16_t>(), -7);

  const Value pair = Create(type::kIntPair, {Create(type::kIntPair, {5, 7})});
  EXPECT_THROW(pair.Set("x", "text"), core::ValueError);
  EXPECT_THROW(pair.Get<int>("z"), core::ValueError);
  EXPECT_EQ(pair.Read<IntPair>(), (IntPair{5, 7}));
  EXPECT_EQ(Create(type::kDoublePair, {1, 2, 3}).Read<DoublePair>(), DoublePair());
}

// Takes only the second form of saving, and only until it is full.
class SmallStore : public nubo::KeyedStore {
 public:
  bool Put(std::string_view, const nubo::StoredValue&) override { return false; }

  bool PutSecondForm(std::string_view key, const nubo::StoredValue& value) override {
    return entries.size() < 2 && entries.emplace(key, value).second;
  }

  bool Get(std::string_view key, nubo::StoredValue& value) override {
    const auto found = entries.find(key);
    if (found != entries.end()) value = found->second;
    return found != entries.end();
  }

  platform::NameMap<nubo::StoredValue> entries;
};

TEST_F(CStyle, StoreExchange) {
  SmallStore store;
  const Value two = Create(type::kShort, {-5}, 2);
  const Value three = Create(type::kInt, {}, 3);
  const Value number = Create(type::kFloat, {1.5});
  three[2].Assign(9);
  EXPECT_EQ(two->ExchangeStorage(store, "list", Transfer::Save, {}), Error::None);
  EXPECT_EQ(number->ExchangeStorage(store, "one", Transfer::Save, {}), Error::None);
  EXPECT_EQ(number->ExchangeStorage(store, "more", Transfer::Save, {}), Error::StoreRefused);
  EXPECT_EQ(three->ExchangeStorage(store, "list", Transfer::Load, {}), Error::None);
  EXPECT_EQ(three->ExchangeStorage(store, "one", Transfer::Load, 0), Error::StoreRefused);
  EXPECT_EQ(three->ExchangeStorage(store, "one", Transfer::Load, 3), Error::OutOfRange);
  EXPECT_EQ(three->ExchangePartner(store, "one", Transfer::Load, 1), Error::None);
  EXPECT_EQ(three->ExchangePartner(store, "one", Transfer::Save, 1), Error::OperatorNotSupported);
  EXPECT_THAT(Elements<int>(three, 3), ElementsAre(-5, 1, 9));
}

TEST_F(CStyle, NativeArgumentsCarryTheirType) {
  using nubo::NativeArgument;
  const Value small = Create(type::kShort, {-5});
  const Value text = Create(type::kChar, {"abc"}, 5);
  const Value missing = Create(type::kDouble, {M});
  nubo::CScriptNuboObject* const objects[] = {&*small, &*text, &*missing};
  const nubo::CCallFrame frame(objects);
  EXPECT_EQ(frame.MarshalArgs(0), (std::vector<NativeArgument>{-5, std::string_view("abc"), M}));
  NativeArgument argument;
  EXPECT_EQ(missing->MarshalArg(argument, {}, true), Error::MissingValuePassed);
  EXPECT_EQ(small->ReadFromBuffer(0x12345, {}), Error::None);
  EXPECT_EQ(small.Read<int>(), 0x2345);
}

// Without a host nothing can be evaluated; of two error callbacks the first stays.
TEST_F(CStyle, Registrations) {
  const auto entry =
      core.Plugin(abi::kValueLibrary).Find<abi::CreateValueEntry>(abi::kCreateValueName);
  entry(0, 0, 0, static_cast<std::int32_t>(abi::ValueEntryKind::HostCallback));
  EXPECT_FALSE(Create(type::kInt)->SetText("1"));

  const abi::ErrorCallback second = [](const abi::ErrorReport*) { ADD_FAILURE(); };
  entry(0, abi::ToWord(second), 0, static_cast<std::int32_t>(abi::ValueEntryKind::ErrorCallback));
  core::NamedObject absent("No_Such");
  Create(type::kPairSeries | type::kInt, {absent, 1, 2});
  EXPECT_EQ(values.LastReport(), Error::InitFailed);
  Create(type::kInt);
  EXPECT_EQ(values.LastReport(), Error::None);
}

}  // namespace
}  // namespace kavolt::test
