#include "value/cstyle/char_value.h"

#include <cstring>

#include "platform/variant.h"
#include "value/element/convert.h"
#include "value/element/variants.h"

namespace kavolt::value {

std::optional<std::string_view> CTypedArrayValueChar::LockText(const Subscript& at) const {
  // A single char has no terminator, and a[i] is a single char.
  if (!at.IsEmpty() || GetCount() == 1 || !Array().Holds(0)) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(Array().At(0));
  if (GetCount() == ElementArray::kUnbounded) return text;
  return std::string_view(text, strnlen(text, GetCount()));
}

std::optional<std::string_view> CTypedArrayValueChar::WholeText(const Subscript& at) const {
  return GetCount() > 1 ? LockText(at) : std::nullopt;
}

bool CTypedArrayValueChar::FormatText(std::string& text) const {
  return !Failed(FormatElement(text, {}));
}

bool CTypedArrayValueChar::SetText(std::string_view text) {
  if (GetCount() == 1 && !text.empty()) return CTypedArrayValue::SetText(text);
  if (!Array().Holds(0, std::ssize(text) + 1)) return false;
  if (!text.empty()) std::memmove(Array().At(0), text.data(), text.size());
  Store(static_cast<std::int32_t>(text.size()), 0);
  return true;
}

Error CTypedArrayValueChar::GetElementIntSat(std::int32_t& out, const Subscript& at) const {
  std::uint8_t code = 0;
  const Error error = GetElement(code, at);
  if (!Failed(error)) out = code;
  return error;
}

Error CTypedArrayValueChar::FormatElement(std::string& text, const Subscript& at) const {
  if (const auto whole = WholeText(at)) {
    text = *whole;
    return Error::None;
  }
  std::uint8_t code = 0;
  const Error error = GetElement(code, at);
  if (!Failed(error)) text = FormatCharValue(code, false);
  return error;
}

bool CTypedArrayValueChar::GetDisplayString(std::string& text, std::int32_t index) const {
  const Subscript at = index < 0 ? Subscript() : Subscript(index);
  if (const auto whole = WholeText(at)) {
    text = CopyTextQuoted(*whole);
    return true;
  }
  std::uint8_t code = 0;
  if (Failed(GetElement(code, at))) return false;
  text = FormatCharValue(code, true);
  return true;
}

Error CTypedArrayValueChar::GetElementVariant(Variant& out, const Subscript& at) const {
  const auto whole = WholeText(at);
  if (!whole || GetTypeCode() != type::kChar) return CTypedArrayValue::GetElementVariant(out, at);
  out = Variant(std::string(*whole));
  return Error::None;
}

Error CTypedArrayValueChar::MarshalArg(NativeArgument& out, const Subscript& at,
                                       bool refuseMissing) {
  const auto whole = WholeText(at);
  if (!whole) return CTypedArrayValue::MarshalArg(out, at, refuseMissing);
  out = *whole;
  return Error::None;
}

Error CTypedArrayValueChar::ApplyOperator(const Subscript& at, OperatorWord op,
                                          const ObjectRef& operand, OperatorOptions& options) {
  ObjectRef source = operand;
  if (op.TakesOperand() && !Failed(ResolveReference(source)) && IsStringOperation(at, op, source)) {
    return StringOperator(op, source, options);
  }
  return CTypedArrayValue::ApplyOperator(at, op, operand, options);
}

bool CTypedArrayValueChar::IsStringOperation(const Subscript& at, OperatorWord op,
                                             const ObjectRef& operand) const {
  if (GetTypeCode() != type::kChar || operand.object == nullptr) return false;
  if (!at.IsEmpty() || !operand.subscript.IsEmpty()) return false;
  const std::int32_t operandCount = operand.object->GetCount();
  if (!op.IsComparison()) return GetCount() > 1 && operandCount == GetCount();
  return (GetCount() > 1 || operandCount > 1) && operand.object->GetTypeCode() == type::kChar;
}

Error CTypedArrayValueChar::StringOperator(OperatorWord op, const ObjectRef& operand,
                                           OperatorOptions& options) {
  return Guarded([&] {
    std::string other;
    Check(operand.object->FormatElement(other, {}));
    if (!op.IsComparison())
      return op.Code() == OpCode::Assign && SetText(other) ? Error::None : Error::Failed;
    std::string own;
    Check(FormatElement(own, {}));
    return CompareVariants(Variant(std::move(own)), Variant(std::move(other)), op.Code(),
                           options.holds);
  });
}

}  // namespace kavolt::value
