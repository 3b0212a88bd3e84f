// Elements and bytes to and from variants, and the operators on variants.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/byte_reader.h"
#include "platform/variant.h"
#include "value/element/convert.h"

namespace kavolt::value {

using platform::SafeArray;
using platform::Variant;
using platform::VarType;

// Rounds half to even and refuses what does not fit. A complex number or a tuple takes the number
// as its first component.
template <class T>
Error VariantTo(const Variant& source, T& out) {
  using Number = std::remove_reference_t<decltype(FirstComponent(out))>;
  const std::optional<Number> number = source.To<Number>();
  if (!number) return Error::VariantConversion;
  out = ConvertElement<T>(*number);
  return Error::None;
}

Error VariantToText(const Variant& source, std::string& out);

// Chars and unsigned shorts become ints, since few automation clients know their own types.
template <class T>
Variant ToVariant(const T& element) {
  if constexpr (std::same_as<T, std::int8_t> || std::same_as<T, std::uint16_t>) {
    return Variant(std::int32_t{element});
  } else {
    return Variant(FirstComponent(element));
  }
}

// Reads the operand and applies the unary flags. `out` stays as it is if there is no operand.
Error LoadVariantOperand(Variant& out, const ObjectRef& operand, OperatorWord op);

// Assigns, adds, subtracts, multiplies or divides.
Error VariantCompoundAssign(Variant& target, const Variant& operand, OpCode code);

// Values of different types are never equal, but they are ordered.
Error CompareVariants(const Variant& a, const Variant& b, OpCode code, bool& holds);

// The bytes as an array with bounds from 0, of one dimension if there is one column. Without rows
// or columns `out` becomes Null.
Error BytesToVariantArray(Variant& out, const void* bytes, std::int32_t rows, std::int32_t columns);

// Points into the variant that it was taken from.
struct ByteTable {
  platform::Bytes bytes;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

Error VariantArrayToBytes(const Variant& source, ByteTable& out);

}  // namespace kavolt::value
