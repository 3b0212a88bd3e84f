#include "value/cstyle/array_value.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "coreutil/number_text.h"
#include "platform/variant.h"
#include "value/element/convert.h"
#include "value/element/operators.h"
#include "value/element/variants.h"

namespace kavolt::value {
namespace {

// A store holds numbers as `Stored`: every integer type as an int, float and double as a double.
template <class Stored>
Error ExchangeOne(CScriptNuboObject& value, KeyedStore& store, std::string_view key,
                  Transfer direction, const Subscript& at) {
  Stored number{};
  if (const Error error = value.GetElement(number, at); Failed(error)) return error;
  if (direction == Transfer::Save)
    return store.Save(key, number) ? Error::None : Error::StoreRefused;
  return store.Load(key, number) ? value.SetElement(number, at) : Error::StoreRefused;
}

template <class Stored>
Error ExchangeAll(CScriptNuboObject& value, KeyedStore& store, std::string_view key,
                  Transfer direction) {
  std::vector<Stored> list;
  if (direction == Transfer::Save) {
    for (std::int32_t i = 0; i < value.GetCount(); ++i) value.GetElement(list.emplace_back(), i);
    return store.Save(key, std::move(list)) ? Error::None : Error::StoreRefused;
  }
  if (!store.Load(key, list)) return Error::StoreRefused;
  for (std::int32_t i = 0; i < value.GetCount() && i < std::ssize(list); ++i)
    value.SetElement(list[i], i);
  return Error::None;
}

// An imaginary part that is no number says nothing, so the real part stands alone.
std::string ShortComplexText(Complex z) {
  if (z.im == 0 || std::isnan(z.im)) return ElementText(z.re);
  return z.re == 0 ? ElementText(z.im) + 'i' : ElementText(z);
}

}  // namespace

// Attached memory need not be aligned.
template <class T>
T CTypedArrayValue<T>::Load(std::int32_t index) const {
  T element;
  std::memcpy(&element, Array().At(index), sizeof element);
  return element;
}

template <class T>
void CTypedArrayValue<T>::Store(std::int32_t index, const T& element) {
  std::memcpy(Array().At(index), &element, sizeof element);
}

template <class T>
bool CTypedArrayValue<T>::FormatText(std::string& text) const {
  if (Failed(CheckElement({}))) return false;
  if constexpr (std::same_as<T, float>) {
    text = coreutil::FormatNumber(Load(0), "*7");
  } else if constexpr (std::same_as<T, Complex>) {
    text = ShortComplexText(Load(0));
  } else {
    text = ElementText(Load(0));
  }
  return true;
}

template <class T>
bool CTypedArrayValue<T>::SetDoublePtr(const double& value) {
  if constexpr (std::integral<T>) {
    return !Failed(SetElement(PlainCast<T>(value)));
  } else {
    return SetDouble(value);
  }
}

template <class T>
NumberParts CTypedArrayValue<T>::GetNumberParts() const {
  using Kind = NumberParts::Kind;
  Complex value;
  if (!GetComplex(value)) return {};
  if (std::integral<T>) return {Kind::Integer, SaturatingCast<std::int32_t>(value.re), value.re};
  return {std::same_as<T, Complex> ? Kind::Complex : Kind::Real, 0, value.re, value.im};
}

template <class T>
Error CTypedArrayValue<T>::ReadElement(ElementOut out, const Subscript& at) const {
  const Error error = CheckElement(at);
  return Failed(error) ? error : ReadAs(Load(at[0]), out);
}

template <class T>
Error CTypedArrayValue<T>::WriteElement(const Element& value, const Subscript& at) {
  if (const Error error = CheckElement(at); Failed(error)) return error;
  T element = Load(at[0]);
  const Error error = StoreInto(element, value);
  if (!Failed(error)) Store(at[0], element);
  return error;
}

template <class T>
Error CTypedArrayValue<T>::FormatElement(std::string& text, const Subscript& at) const {
  const Error error = CheckElement(at);
  if (!Failed(error)) text = ElementText(Load(at[0]));
  return error;
}

template <class T>
Error CTypedArrayValue<T>::GetElementVariant(Variant& out, const Subscript& at) const {
  if (const Error error = CheckElement(at); Failed(error)) return error;
  const T element = Load(at[0]);
  const auto number = FirstComponent(element);
  out =
      ElementTypeOf(GetTypeCode()) == type::kBool ? Variant::Bool(number != 0) : ToVariant(number);
  return Error::None;
}

template <class T>
Error CTypedArrayValue<T>::SetElementVariant(const Variant& value, const Subscript& at) {
  if constexpr (TupleElement<T>) {
    return Error::Failed;
  } else {
    T element{};
    const Error error = VariantTo(value, element);
    return Failed(error) ? error : SetElement(element, at);
  }
}

template <class T>
Error CTypedArrayValue<T>::ApplyOperator(const Subscript& at, OperatorWord op,
                                         const ObjectRef& operand, OperatorOptions& options) {
  if (const Error error = CheckElement(at); Failed(error)) return error;
  T value{};
  if (const Error error = LoadOperand(value, operand, op); Failed(error)) return error;
  if constexpr (std::same_as<T, std::int8_t>) {
    if (ElementTypeOf(GetTypeCode()) == type::kBool) value = value != 0;
  }
  T element = Load(at[0]);
  const Error error = OperateOnElement(element, value, op, options);
  if (!Failed(error) && !op.IsComparison()) Store(at[0], element);
  return error;
}

template <class T>
Error CTypedArrayValue<T>::Clone(ValuePtr& out) {
  if (!RealElement<T>) return Error::NotSupported;
  return Guarded([&] {
    void* data = nullptr;
    Check(GetDataPointer(data));
    out = NewOfSameClass();
    return out->AttachData(data, 0);
  });
}

template <class T>
Error CTypedArrayValue<T>::MarshalArg(NativeArgument& out, const Subscript& at,
                                      bool refuseMissing) {
  if (const Error error = CheckElement(at); Failed(error)) return error;
  const bool isByteBlock = sizeof(T) == 1 && at.IsEmpty() && GetCount() > 1;
  if (!isByteBlock) return MarshalElement(Load(at[0]), out, refuseMissing);
  out = static_cast<void*>(Array().At(0));
  return Error::None;
}

template <class T>
Error CTypedArrayValue<T>::ExchangeStorage(KeyedStore& store, std::string_view key,
                                           Transfer direction, const Subscript& at) {
  using Stored = std::conditional_t<std::integral<T>, std::int32_t, double>;
  if (!RealElement<T>) return Error::OperatorNotSupported;
  if (at.Count() > 1) return Error::OutOfRange;
  if (at.IsEmpty() && GetCount() > 1) return ExchangeAll<Stored>(*this, store, key, direction);
  return ExchangeOne<Stored>(*this, store, key, direction, at);
}

#define KAVOLT_INSTANTIATE(T) template class CTypedArrayValue<T>;
KAVOLT_FOR_EACH_ELEMENT(KAVOLT_INSTANTIATE)

}  // namespace kavolt::value
