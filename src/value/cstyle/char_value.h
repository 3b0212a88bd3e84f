// The char and boolean values, whose arrays are also texts.
#pragma once

#include "value/cstyle/array_value.h"

namespace kavolt::value {

// A char or a boolean. An array of them is also a zero-terminated text, wherever no subscript names
// one element of it.
class CTypedArrayValueChar : public CTypedArrayValue<std::int8_t> {
 public:
  using CTypedArrayValue::CTypedArrayValue;

  bool FormatText(std::string& text) const override;
  // A text that does not fit is refused.
  bool SetText(std::string_view text) override;

  Error GetElementIntSat(std::int32_t& out, const Subscript& at) const override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  std::optional<std::string_view> LockText(const Subscript& at) const override;
  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) override;
  bool GetDisplayString(std::string& text, std::int32_t index) const override;

 private:
  ValuePtr NewOfSameClass() const override {
    return std::make_unique<CTypedArrayValueChar>(GetTypeCode(), 1);
  }

  // Nothing unless the subscript means an array as a whole.
  std::optional<std::string_view> WholeText(const Subscript& at) const;

  bool IsStringOperation(const Subscript& at, OperatorWord op, const ObjectRef& operand) const;
  Error StringOperator(OperatorWord op, const ObjectRef& operand, OperatorOptions& options);
};

// The class of the C-style variables of a real element type.
template <RealElement T>
using CNumberValue =
    std::conditional_t<std::same_as<T, std::int8_t>, CTypedArrayValueChar, CTypedArrayValue<T>>;

}  // namespace kavolt::value
