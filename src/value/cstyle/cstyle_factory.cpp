#include "value/cstyle/cstyle_factory.h"

#include "value/cstyle/bit_field_value.h"
#include "value/cstyle/complex_value.h"
#include "value/cstyle/tuple_value.h"

namespace kavolt::value {
namespace {

ValuePtr WithInitialText(ValuePtr value, abi::Word source) {
  if (source != 0) value->SetText(abi::FromWord<const char*>(source));
  return value;
}

// Only an array takes a text. A scalar takes the arguments of its declaration.
template <class Value>
ValuePtr CreateCompound(abi::Word source, std::int32_t count) {
  auto value = std::make_unique<Value>(count);
  if (count != 0) return WithInitialText(std::move(value), source);
  if (source != 0) value->ConstructFromFrame(*abi::FromWord<const CCallFrame*>(source));
  return value;
}

template <class T>
ValuePtr Create(TypeCode typeWord, abi::Word source, std::int32_t count) {
  const TypeCode code = ElementTypeOf(typeWord);
  if constexpr (std::integral<T>) {
    if ((typeWord & type::kBitField) != 0)
      return std::make_unique<CBitFieldValue<T>>(code, static_cast<std::uint8_t>(count));
  }
  if constexpr (RealElement<T>) {
    return WithInitialText(std::make_unique<CNumberValue<T>>(code, count), source);
  } else if constexpr (TupleElement<T>) {
    return CreateCompound<CTupleValue<T>>(source, count);
  } else {
    return CreateCompound<CComplexValue>(source, count);
  }
}

}  // namespace

ValuePtr CreateCStyleValue(TypeCode typeWord, abi::Word source, std::int32_t countOrBits) {
  ValuePtr value;
  VisitElementType(typeWord, [&]<class T>(T) { value = Create<T>(typeWord, source, countOrBits); });
  return value;
}

}  // namespace kavolt::value
