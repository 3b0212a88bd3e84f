#include "platform/variant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavolt::platform {
namespace {

using enum VariantOperation;

TEST(Variant, RoundsHalfToEvenAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(Variant(2.5).To<std::int32_t>(), 2);
  EXPECT_EQ(Variant(-3.5).To<std::int32_t>(), -4);
  EXPECT_EQ(Variant(" +12 ").To<std::int32_t>(), 12);
  EXPECT_EQ(Variant().To<double>(), 0);
  EXPECT_EQ(Variant(0.1F).ToText(), "0.1");
  EXPECT_EQ(Variant(4'000'000'000U).ToText(), "4000000000");
  for (const Variant& bad : {Variant(255.5), Variant(-1), Variant(std::nan("")), Variant("12x"),
                             Variant(""), Variant::Null(), Variant::Error(5)}) {
    EXPECT_FALSE(bad.To<std::uint8_t>());
  }
  EXPECT_FALSE(Variant(1e39).To<float>());
}

TEST(Variant, FollowsReferencesButNotInACircle) {
  std::int16_t number = 7;
  Variant reference = Variant::Reference(VarType::I2, &number);
  number = 8;
  EXPECT_EQ(reference.TypeWord(), 0x4002);
  EXPECT_EQ(Variant::Reference(VarType::Variant, &reference).ToText(), "8");
  reference = Variant::Reference(VarType::Variant, &reference);
  EXPECT_FALSE(reference.To<double>());
}

TEST(Variant, CopiesNestedArraysDeeply) {
  Variant outer(*SafeArray::Create(VarType::Variant, {{2, 1}, {3, 1}}));
  outer.Array()->Elements<Variant>()[5] = Variant(*SafeArray::Create(VarType::R8, {{4}}));
  const Variant copy = outer;
  outer = outer.Array()->Elements<Variant>()[5];
  outer.Array()->Elements<double>()[3] = 1.5;

  EXPECT_EQ(outer.Array()->At(3), Variant(1.5));
  EXPECT_EQ(copy.TypeWord(), 0x200C);
  EXPECT_EQ(copy.Array()->At(5).Array()->At(3), Variant(0.0));
  EXPECT_FALSE(SafeArray::Create(VarType::Empty, {{1}}));
  EXPECT_FALSE(SafeArray::Create(VarType::R8, {{-1}}));
  EXPECT_FALSE(SafeArray::Create(VarType::R8, {{1 << 20}, {1 << 20}}));
}

TEST(Variant, ArithmeticWidensRatherThanOverflows) {
  const Variant byte(std::uint8_t{200});
  EXPECT_EQ(Calculate(byte, Add, byte), Variant(std::int16_t{400}));
  EXPECT_EQ(Calculate(Variant(2'147'483'647), Add, Variant(1)), Variant(2'147'483'648.0));
  EXPECT_EQ(Calculate(Variant(7), Divide, Variant(2)), Variant(3.5));
  EXPECT_EQ(Calculate(Variant("1"), Add, Variant("2")), Variant("12"));
  EXPECT_EQ(Calculate(Variant("1"), Subtract, Variant(3)), Variant(-2.0));
  EXPECT_EQ(Calculate(Variant::Null(), Multiply, byte), Variant::Null());
  EXPECT_FALSE(Calculate(byte, Divide, Variant(0)));
  EXPECT_FALSE(Calculate(Variant(1e300), Multiply, Variant(1e300)));
}

TEST(Variant, OrdersNumbersBeforeTextsAndTextsAsADictionary) {
  const Variant ascending[] = {Variant(-1),  Variant(2.5), Variant("1"),
                               Variant("a"), Variant("A"), Variant("b")};
  for (const Variant& a : ascending) {
    for (const Variant& b : ascending) EXPECT_EQ(Compare(a, b), &a <=> &b);
  }
  EXPECT_EQ(Compare(Variant::Null(), Variant(1)), std::partial_ordering::unordered);
}

}  // namespace
}  // namespace kavolt::platform
