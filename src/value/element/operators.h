// The operators on elements, for scalars, arrays, series and matrices alike.
//
// Integers wrap around. Doubles and the parts of complex numbers pass the missing value on, and
// become missing where a quotient, or under the guard setting a product, overflows; floats become
// the largest float then. Tuples can only be assigned and added.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "value/element/traits.h"

namespace kavolt::value {

// Comparisons do not count.
template <class T>
bool SupportsOperator(OpCode code);

template <class T>
bool DividesByZero(std::span<const T> operands, OpCode code) {
  if (!std::integral<T> || (code != OpCode::Divide && code != OpCode::Remainder)) return false;
  return std::ranges::find(operands, T{}) != operands.end();
}

// element = element op operand. Failed, with nothing changed, for an operator that the type does
// not have and for an integer division by zero.
template <class T>
Error ApplyOpToElement(T& element, std::type_identity_t<T> operand, OpCode code);

// The same for every element, choosing the operator only once. There must be an operand for each
// element; the two may be the same memory, but not overlap otherwise.
template <class T>
Error ApplyOpToElements(std::span<T> elements, std::type_identity_t<std::span<const T>> operands,
                        OpCode code);
template <class T>
Error ApplyOpToElements(std::span<T> elements, std::type_identity_t<T> operand, OpCode code);

// Whether element op operand holds; nothing if the code is no comparison. Complex numbers compare
// within the tolerance, by the real part first. Tuples have no order.
template <class T>
std::optional<bool> CompareElements(const T& element, const T& operand, OpCode code);

// Complex numbers know only negation, and tuples none of the flags.
template <class T>
T ApplyUnaryFlags(T operand, OperatorWord op);

// Reads the operand as a T and applies the unary flags. `out` stays as it is if there is no
// operand.
template <class T>
Error LoadOperand(T& out, const ObjectRef& operand, OperatorWord op) {
  if (operand.object == nullptr || !op.TakesOperand()) return Error::None;
  const Error error = operand.object->GetElement(out, operand.subscript);
  if (!Failed(error)) out = ApplyUnaryFlags(out, op);
  return error;
}

// The whole of ApplyOperator for one C-style element: a comparison, or an operator followed by the
// division that the options ask for.
template <class T>
Error OperateOnElement(T& element, const T& operand, OperatorWord op, OperatorOptions& options);

}  // namespace kavolt::value
