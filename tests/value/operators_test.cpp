#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>

#include "support/value_fixture.h"

namespace kavolt::test {
namespace {

constexpr double M = kMissingValue;

class Operators : public ValueTest {
 protected:
  template <class T>
  Value Variable(T element) {
    return {values, values.NewVariable(element)};
  }

  template <class T>
  T Result(T element, OperatorWord op, const core::Argument& operand) {
    const Value variable = Variable(element);
    variable.Apply(op, operand);
    return variable.Read<T>();
  }

  template <class T>
  void ExpectWrappingArithmetic();
};

// The exact result in 128 bits, of which C keeps the low ones. Nothing for a division by zero.
std::optional<__int128> Exact(__int128 a, OpCode code, __int128 b) {
  switch (code) {
    case OpCode::Assign:
    case OpCode::AssignInteger:
      return b;
    case OpCode::Add:
      return a + b;
    case OpCode::Subtract:
      return a - b;
    case OpCode::Multiply:
      return a * b;
    case OpCode::Divide:
      return b != 0 ? std::optional(a / b) : std::nullopt;
    case OpCode::Remainder:
      return b != 0 ? std::optional(a % b) : std::nullopt;
    case OpCode::Or:
      return a | b;
    case OpCode::Xor:
      return a ^ b;
    case OpCode::And:
      return a & b;
    case OpCode::ShiftLeft:
      return a << (b & 31);
    case OpCode::ShiftRight:
      return a >> (b & 31);
    case OpCode::Increment:
      return a + 1;
    case OpCode::Decrement:
      return a - 1;
    case OpCode::Equal:
      return a == b;
    case OpCode::NotEqual:
      return a != b;
    case OpCode::Less:
      return a < b;
    case OpCode::LessOrEqual:
      return a <= b;
    case OpCode::Greater:
      return a > b;
    case OpCode::GreaterOrEqual:
      return a >= b;
    default:
      return std::nullopt;
  }
}

template <class T>
void Operators::ExpectWrappingArithmetic() {
  using Limits = std::numeric_limits<T>;
  const T samples[] = {0, 1, 2, 8, 33, 100, T(-1), T(-7), T(-16), Limits::min(), Limits::max()};
  for (int number :
       {1, 17, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 128, 129, 64, 65, 66, 67, 68, 69, 16, 70}) {
    const OperatorWord op{OpCode(number)};
    for (T a : samples) {
      for (T b : samples) {
        const Value variable = Variable(a);
        nubo::OperatorOptions options;
        const Error error = variable.TryApply(op, b, &options);
        const std::optional<__int128> exact = Exact(a, op.Code(), b);
        const T stored = exact && !op.IsComparison() ? static_cast<T>(*exact) : a;
        ASSERT_EQ(std::tuple(error, variable.Read<T>(), options.holds),
                  std::tuple(exact ? Error::None : Error::Failed, stored,
                             op.IsComparison() && exact == 1))
            << +a << " op " << number << ' ' << +b << " in " << sizeof(T) << " bytes";
      }
    }
  }
}

TEST_F(Operators, IntegersAgreeWithWrappingCArithmetic) {
  ExpectWrappingArithmetic<std::int8_t>();
  ExpectWrappingArithmetic<std::uint8_t>();
  ExpectWrappingArithmetic<std::int16_t>();
  ExpectWrappingArithmetic<std::uint16_t>();
  ExpectWrappingArithmetic<std::int32_t>();
  ExpectWrappingArithmetic<std::uint32_t>();
  EXPECT_EQ(Result(3, OpCode::Power, 21), 1870418611);  // the low bits of 10460353203
  EXPECT_EQ(Result(0, OpCode::Power, -1), 0);
}

TEST_F(Operators, DoublesPassTheMissingValueOn) {
  const struct {
    double element;
    OperatorWord op;
    double operand;
    double expected;
  } cases[] = {
      {5, OpCode::Divide, 0, M},
      {1e300, OpCode::Divide, 1e-10, M},
      {M, OpCode::Add, 1, M},
      {1, OpCode::Multiply, M, M},
      {M, OpCode::Assign, 1, 1},
      {-8, OpCode::Power, 0.5, M},
      {2, OpCode::Power, 10, 1024},
      {1, {OpCode::Assign, OperatorWord::kNegate}, M, M},
      {5, {OpCode::Add, OperatorWord::kNegate}, 3, 2},
      {5, {OpCode::Add, OperatorWord::kLogicalNot}, 0, 6},
      {1, OpCode::Less, M, 1},
      {1e200, OpCode::Multiply, 1e200, INFINITY},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Result(c.element, c.op, c.operand), c.expected) << c.element << ' ' << c.op.Bits();
  }
  const Value one = Variable(1.0);
  EXPECT_EQ(one.TryApply(OpCode::Remainder, M), Error::Failed);
  EXPECT_EQ(one.TryApply(OpCode::Increment), Error::Failed);
  EXPECT_EQ(one.Read<double>(), 1);
}

TEST_F(Operators, ProductsAreGuardedOnlyUnderTheLowestSettingBit) {
  values.SetGuards({1});
  EXPECT_EQ(Result(1e200, OpCode::Multiply, 1e200), M);
  EXPECT_EQ(Result(-1e30F, OpCode::Multiply, 1e30F), FLT_MAX);
  values.SetGuards({2});
  EXPECT_EQ(Result(1e200, OpCode::Multiply, 1e200), INFINITY);
  EXPECT_EQ(Result(-1.0F, OpCode::Divide, 0), FLT_MAX);
}

TEST_F(Operators, TheDivisorWorksAtFullWidthAndKeepsTheSign) {
  const auto mean = [&](auto element, OpCode code, std::int32_t divisor) {
    const Value variable = Variable(element);
    nubo::OperatorOptions options{.divisor = divisor};
    const Error error = variable.TryApply(code, element, &options);
    return std::pair(error, variable.Read<double>());
  };
  EXPECT_EQ(mean(6.0, OpCode::Add, 4), std::pair(Error::None, 3.0));
  EXPECT_EQ(mean(-4, OpCode::Add, 4), std::pair(Error::None, -2.0));
  EXPECT_EQ(mean(std::int8_t{9}, OpCode::Assign, 256), std::pair(Error::None, 0.0));
  EXPECT_EQ(mean(INT32_MIN, OpCode::Assign, -1), std::pair(Error::None, double{INT32_MIN}));
  EXPECT_EQ(mean(M, OpCode::Add, 2), std::pair(Error::None, M));
  EXPECT_EQ(mean(4, OpCode::Add, 0), std::pair(Error::Failed, 4.0));
  EXPECT_EQ(mean(nubo::IntPair{4, 2}, OpCode::Multiply, 2), std::pair(Error::Failed, 4.0));
}

TEST_F(Operators, ComplexArithmetic) {
  const struct {
    Complex element;
    OperatorWord op;
    Complex operand;
    Complex expected;
  } cases[] = {
      {{1, 2}, OpCode::Divide, {3, 4}, {0.44, 0.08}},
      {{1, 2}, OpCode::Multiply, {3, 4}, {-5, 10}},
      {{0x1p900, 0x1p900}, OpCode::Divide, {0x1p901, 0x1p901}, {0.5, 0}},
      {{0x1p-900, 0}, OpCode::Divide, {0, 0x1p-900}, {0, -1}},
      {{1, 1}, OpCode::Divide, {0, 0}, {M, M}},
      {{1e300, 0}, OpCode::Divide, {1e-10, 0}, {M, 0}},
      {{1, 2}, OpCode::Add, {3, M}, {4, M}},
      {{1, 2}, OpCode::Multiply, {M, 3}, {M, 6}},
      {{M, 2}, OpCode::Add, {1, 1}, {M, 3}},
      {{M, 2}, OpCode::Multiply, {1, 1}, {M, M}},
      {{1, 2}, {OpCode::Assign, OperatorWord::kNegate}, {M, 3}, {M, -3}},
  };
  for (const auto& c : cases) EXPECT_EQ(Result(c.element, c.op, c.operand), c.expected);

  const Complex power = Result(Complex{0, 1}, OpCode::Power, Complex{0, 1});
  EXPECT_NEAR(power.re, std::exp(-M_PI / 2), 1e-15);
  EXPECT_NEAR(power.im, 0, 1e-15);

  const Value z = Variable(Complex{0.1 + 0.2, 5});
  EXPECT_TRUE(z.Holds(OpCode::Equal, Complex{0.3, 5}));
  EXPECT_TRUE(z.Holds(OpCode::Less, Complex{0.3, 6}));
  EXPECT_TRUE(z.Holds(OpCode::Greater, Complex{0, 9}));
  EXPECT_EQ(z.TryApply(OpCode::Xor, Complex{M, M}), Error::Failed);
}

TEST_F(Operators, TuplesAddAndCompareForEquality) {
  using nubo::DoublePair;
  using nubo::IntPair;
  EXPECT_EQ(Result(IntPair{INT32_MAX, 2}, OpCode::Add, IntPair{1, 20}), (IntPair{INT32_MIN, 22}));
  const Value pair = Variable(DoublePair{1, 2});
  EXPECT_EQ(pair.TryApply(OpCode::Subtract, pair), Error::Failed);
  EXPECT_EQ(pair.TryApply(OpCode::Add, 1.0), Error::NotSupported);
  EXPECT_EQ(pair.TryApply(OpCode::Add, IntPair{}), Error::NotSupported);
  EXPECT_TRUE(pair.Holds(OpCode::Equal, DoublePair{1, 2}));
  EXPECT_TRUE(pair.Holds(OpCode::NotEqual, DoublePair{1, 3}));
  EXPECT_FALSE(pair.Holds(OpCode::Equal, DoublePair{1, NAN}));
  EXPECT_FALSE(pair.Holds(OpCode::LessOrEqual, pair));
}

}  // namespace
}  // namespace kavolt::test
