// The C-style variable of each element type.
#pragma once

#include "value/cstyle/array_value_base.h"
#include "value/element/traits.h"

namespace kavolt::value {

// The C-style variable of each element type.
template <class T>
class CTypedArrayValue : public CTypedArrayValueBase {
 public:
  CTypedArrayValue(TypeCode code, std::int32_t count)
      : CTypedArrayValueBase(code, sizeof(T), count) {}

  std::string GetTypeName() const override { return std::string(ElementTraits<T>::kName); }

  bool FormatText(std::string& text) const override;
  bool SetDoublePtr(const double& value) override;
  NumberParts GetNumberParts() const override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Error SetElementVariant(const Variant& value, const Subscript& at) override;

  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;

  // An unbounded alias of the same memory, not a copy.
  Error Clone(ValuePtr& out) override;

  Error MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) override;
  Error ExchangeStorage(KeyedStore& store, std::string_view key, Transfer direction,
                        const Subscript& at) override;

 protected:
  // Every value passes through these two, and the index has been checked.
  virtual T Load(std::int32_t index) const;
  virtual void Store(std::int32_t index, const T& element);

  virtual ValuePtr NewOfSameClass() const {
    return std::make_unique<CTypedArrayValue>(GetTypeCode(), 1);
  }
};

#define KAVOLT_DECLARE(T) extern template class CTypedArrayValue<T>;
KAVOLT_FOR_EACH_ELEMENT(KAVOLT_DECLARE)
#undef KAVOLT_DECLARE

}  // namespace kavolt::value
