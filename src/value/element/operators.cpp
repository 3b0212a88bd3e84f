#include "value/element/operators.h"

#include <algorithm>
#include <functional>

#include "value/element/complex_arithmetic.h"
#include "value/element/convert.h"
#include "value/element/numeric.h"

namespace kavolt::value {
namespace {

// Each WithOperator calls `use` with the function (element, operand) -> element of the code, and
// answers whether the type has that operator.

// Sums and products are taken unsigned and quotients in 64 bits, so that nothing can overflow.
template <std::integral T, class Use>
bool WithOperator(OpCode code, Use use) {
  using Bits = std::uint32_t;
  using Wide = std::int64_t;
  constexpr Bits kShiftMask = 31;
  switch (code) {
    case OpCode::Assign:
    case OpCode::AssignInteger:
      return use([](T, T b) { return b; });
    case OpCode::Add:
      return use([](T a, T b) { return T(Bits(a) + Bits(b)); });
    case OpCode::Subtract:
      return use([](T a, T b) { return T(Bits(a) - Bits(b)); });
    case OpCode::Multiply:
      return use([](T a, T b) { return T(Bits(a) * Bits(b)); });
    case OpCode::Divide:
      return use([](T a, T b) { return T(Wide(a) / b); });
    case OpCode::Remainder:
      return use([](T a, T b) { return T(Wide(a) % b); });
    case OpCode::Or:
      return use([](T a, T b) { return T(a | b); });
    case OpCode::Xor:
      return use([](T a, T b) { return T(a ^ b); });
    case OpCode::And:
      return use([](T a, T b) { return T(a & b); });
    case OpCode::ShiftLeft:
      return use([](T a, T b) { return T(Bits(a) << (b & kShiftMask)); });
    case OpCode::ShiftRight:
      return use([](T a, T b) { return T(a >> (b & kShiftMask)); });
    case OpCode::Power:
      return use([](T a, T b) { return PlainCast<T>(PowerOrMissing(a, b)); });
    case OpCode::Increment:
      return use([](T a, T) { return T(Bits(a) + 1); });
    case OpCode::Decrement:
      return use([](T a, T) { return T(Bits(a) - 1); });
    default:
      return false;
  }
}

template <std::floating_point T, class Use>
bool WithOperator(OpCode code, Use use) {
  const auto useUnlessMissing = [&](auto combine) {
    return use([combine](T a, T b) -> T {
      if constexpr (std::same_as<T, double>) {
        if (IsMissing(a) || IsMissing(b)) return kMissingValue;
      }
      return combine(a, b);
    });
  };
  switch (code) {
    case OpCode::Assign:
      return use([](T, T b) { return b; });
    case OpCode::Add:
      return useUnlessMissing(std::plus<T>());
    case OpCode::Subtract:
      return useUnlessMissing(std::minus<T>());
    case OpCode::Multiply:
      if (!Registered().guards.GuardsProducts()) return useUnlessMissing(std::multiplies<T>());
      return useUnlessMissing([](T a, T b) { return GuardedMultiply(a, b); });
    case OpCode::Divide:
      return useUnlessMissing([](T a, T b) { return GuardedDivide(a, b); });
    case OpCode::Power:
      return use([](T a, T b) { return static_cast<T>(PowerOrMissing(a, b)); });
    default:
      return false;
  }
}

template <std::same_as<Complex> T, class Use>
bool WithOperator(OpCode code, Use use) {
  if (code == OpCode::Assign) return use([](T, T b) { return b; });
  return SupportsOperator<double>(code) &&
         use([code](T a, T b) { return CombineComplex(a, b, code); });
}

template <TupleElement T, class Use>
bool WithOperator(OpCode code, Use use) {
  if (code == OpCode::Assign) return use([](T, T b) { return b; });
  return code == OpCode::Add && use([](T a, T b) {
           ApplyOpToElement(a.x, b.x, OpCode::Add);
           ApplyOpToElement(a.y, b.y, OpCode::Add);
           if constexpr (std::same_as<T, DoubleTriple>) ApplyOpToElement(a.z, b.z, OpCode::Add);
           return a;
         });
}

struct Relation {
  bool equal = false;
  bool less = false;
  bool greater = false;
};

template <RealElement T>
Relation Relate(T a, T b) {
  return {a == b, a < b, b < a};
}

Relation Relate(Complex a, Complex b) {
  const bool sameReal = TolerantlyEqual(a.re, b.re);
  const bool equal = sameReal && TolerantlyEqual(a.im, b.im);
  const bool less = !equal && (sameReal ? a.im < b.im : a.re < b.re);
  return {equal, less, !equal && (sameReal ? a.im > b.im : a.re > b.re)};
}

template <class T>
void DivideByCount(T& element, std::int32_t count) {
  if constexpr (std::integral<T>) {
    element = static_cast<T>(std::int64_t{element} / count);
  } else if constexpr (std::floating_point<T>) {
    if (!IsMissing(element)) element /= static_cast<T>(count);
  } else if constexpr (std::same_as<T, Complex>) {
    DivideByCount(element.re, count);
    DivideByCount(element.im, count);
  }
}

}  // namespace

template <class T>
bool SupportsOperator(OpCode code) {
  return WithOperator<T>(code, [](auto) { return true; });
}

template <class T>
Error ApplyOpToElement(T& element, std::type_identity_t<T> operand, OpCode code) {
  return ApplyOpToElements(std::span(&element, 1), operand, code);
}

template <class T>
Error ApplyOpToElements(std::span<T> elements, std::type_identity_t<std::span<const T>> operands,
                        OpCode code) {
  if (DividesByZero(operands.first(elements.size()), code)) return Error::Failed;
  const bool known = WithOperator<T>(code, [=](auto combine) {
    for (std::size_t i = 0; i < elements.size(); ++i)
      elements[i] = combine(elements[i], operands[i]);
    return true;
  });
  return known ? Error::None : Error::Failed;
}

template <class T>
Error ApplyOpToElements(std::span<T> elements, std::type_identity_t<T> operand, OpCode code) {
  if (DividesByZero<T>({&operand, 1}, code)) return Error::Failed;
  const bool known = WithOperator<T>(code, [=](auto combine) {
    for (T& element : elements) element = combine(element, operand);
    return true;
  });
  return known ? Error::None : Error::Failed;
}

template <class T>
std::optional<bool> CompareElements(const T& element, const T& operand, OpCode code) {
  Relation relation;
  if constexpr (TupleElement<T>) {
    relation.equal = element == operand;
  } else {
    relation = Relate(element, operand);
  }
  const bool orderedEqual = relation.equal && !TupleElement<T>;
  switch (code) {
    case OpCode::Equal:
      return relation.equal;
    case OpCode::NotEqual:
      return !relation.equal;
    case OpCode::Less:
      return relation.less;
    case OpCode::LessOrEqual:
      return relation.less || orderedEqual;
    case OpCode::Greater:
      return relation.greater;
    case OpCode::GreaterOrEqual:
      return relation.greater || orderedEqual;
    default:
      return std::nullopt;
  }
}

template <class T>
T ApplyUnaryFlags(T operand, OperatorWord op) {
  if constexpr (RealElement<T>) {
    if (op.Has(OperatorWord::kLogicalNot)) operand = operand == 0 ? 1 : 0;
  }
  if constexpr (std::integral<T>) {
    if (op.Has(OperatorWord::kComplement)) operand = static_cast<T>(~operand);
  }
  if (!op.Has(OperatorWord::kNegate)) return operand;
  if constexpr (std::integral<T>) {
    return static_cast<T>(-std::int64_t{operand});
  } else if constexpr (std::floating_point<T>) {
    return static_cast<T>(NegateOrMissing(operand));
  } else if constexpr (std::same_as<T, Complex>) {
    return {NegateOrMissing(operand.re), NegateOrMissing(operand.im)};
  } else {
    return operand;
  }
}

template <class T>
Error OperateOnElement(T& element, const T& operand, OperatorWord op, OperatorOptions& options) {
  if (op.IsComparison()) {
    const std::optional<bool> holds = CompareElements(element, operand, op.Code());
    if (!holds) return Error::Failed;
    options.holds = *holds;
    return Error::None;
  }
  if (options.divisor == 0) return Error::Failed;
  const Error error = ApplyOpToElement(element, operand, op.Code());
  if (!Failed(error) && options.divisor) DivideByCount(element, *options.divisor);
  return error;
}

#define KAVOLT_INSTANTIATE(T)                                                    \
  template bool SupportsOperator<T>(OpCode);                                     \
  template Error ApplyOpToElement<T>(T&, T, OpCode);                             \
  template Error ApplyOpToElements<T>(std::span<T>, std::span<const T>, OpCode); \
  template Error ApplyOpToElements<T>(std::span<T>, T, OpCode);                  \
  template std::optional<bool> CompareElements(const T&, const T&, OpCode);      \
  template T ApplyUnaryFlags(T, OperatorWord);                                   \
  template Error OperateOnElement(T&, const T&, OperatorWord, OperatorOptions&);
KAVOLT_FOR_EACH_ELEMENT(KAVOLT_INSTANTIATE)

}  // namespace kavolt::value
