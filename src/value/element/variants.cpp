#include "value/element/variants.h"

#include <algorithm>
#include <vector>

#include "value/element/operators.h"

namespace kavolt::value {
namespace {

Error NotVariant(Variant& value) {
  const std::optional<Variant> truth = value.ChangeType(VarType::Bool);
  if (!truth) return Error::VariantArithmetic;
  value = Variant::Bool(*truth == Variant::Bool(false));
  return Error::None;
}

Error NegateVariant(Variant& value) {
  if (!value.Is(value.Type())) return Error::VariantArithmetic;
  const bool negated = platform::VisitNumberType(value.Type(), [&]<class T>(T) {
    value = Variant(ApplyUnaryFlags(*value.To<T>(), {OpCode::Assign, OperatorWord::kNegate}));
  });
  return negated || value.Is(VarType::Bool) ? Error::None : Error::VariantArithmetic;
}

std::optional<platform::VariantOperation> OperationOf(OpCode code) {
  switch (code) {
    case OpCode::Add:
      return platform::VariantOperation::Add;
    case OpCode::Subtract:
      return platform::VariantOperation::Subtract;
    case OpCode::Multiply:
      return platform::VariantOperation::Multiply;
    case OpCode::Divide:
      return platform::VariantOperation::Divide;
    default:
      return std::nullopt;
  }
}

}  // namespace

Error VariantToText(const Variant& source, std::string& out) {
  std::optional<std::string> text = source.ToText();
  if (!text) return Error::VariantConversion;
  out = *std::move(text);
  return Error::None;
}

Error LoadVariantOperand(Variant& out, const ObjectRef& operand, OperatorWord op) {
  if (operand.object == nullptr || !op.TakesOperand()) return Error::None;
  Error error = operand.object->GetElementVariant(out, operand.subscript);
  if (!Failed(error) && op.Has(OperatorWord::kLogicalNot)) error = NotVariant(out);
  if (Failed(error)) return error;
  if (op.Has(OperatorWord::kComplement)) return Error::VariantArithmetic;
  return op.Has(OperatorWord::kNegate) ? NegateVariant(out) : Error::None;
}

Error VariantCompoundAssign(Variant& target, const Variant& operand, OpCode code) {
  if (code == OpCode::Assign) {
    target = operand;
    return Error::None;
  }
  const std::optional<platform::VariantOperation> operation = OperationOf(code);
  if (!operation) return Error::Failed;
  std::optional<Variant> result = Calculate(target, *operation, operand);
  if (!result) return Error::VariantArithmetic;
  target = *std::move(result);
  return Error::None;
}

Error CompareVariants(const Variant& a, const Variant& b, OpCode code, bool& holds) {
  if (code < OpCode::Equal || code > OpCode::GreaterOrEqual) return Error::Failed;
  if (code == OpCode::Equal || code == OpCode::NotEqual) {
    holds = (a == b) == (code == OpCode::Equal);
    return Error::None;
  }
  const auto order = a == b ? std::partial_ordering::equivalent : Compare(a, b);
  const bool orEqual = code == OpCode::LessOrEqual || code == OpCode::GreaterOrEqual;
  const bool less = code == OpCode::Less || code == OpCode::LessOrEqual;
  holds = order && (*order == 0 ? orEqual : less ? *order < 0 : *order > 0);
  return order ? Error::None : Error::VariantArithmetic;
}

Error BytesToVariantArray(Variant& out, const void* bytes, std::int32_t rows,
                          std::int32_t columns) {
  if (bytes == nullptr || rows <= 0 || columns <= 0) {
    out = Variant::Null();
    return Error::None;
  }
  std::vector<platform::ArrayBound> bounds = {{rows}};
  if (columns > 1) bounds.push_back({columns});
  std::optional<SafeArray> array = SafeArray::Create(VarType::UI1, std::move(bounds));
  if (!array) return Error::ArrayAccess;
  std::copy_n(static_cast<const std::uint8_t*>(bytes), array->Count(), array->Bytes().begin());
  out = Variant(*std::move(array));
  return Error::None;
}

Error VariantArrayToBytes(const Variant& source, ByteTable& out) {
  if (source.Is(VarType::Null)) {
    out = {};
    return Error::None;
  }
  const SafeArray* array = source.Array();
  if (array == nullptr || array->Dimensions() > 2 || array->ElementSize() != 1 ||
      std::ranges::any_of(array->Bounds(), &platform::ArrayBound::lower)) {
    return Error::ArrayDimensions;
  }
  const auto bounds = array->Bounds();
  out = {array->Bytes(), bounds[0].count, bounds.size() == 2 ? bounds[1].count : 1};
  return Error::None;
}

}  // namespace kavolt::value
