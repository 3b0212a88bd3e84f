#include "value/pointer/subscript_view.h"

#include <functional>
#include <utility>

#include "value/element/convert.h"

namespace kavolt::value {

using Value = CScriptNuboObject;

template <class Operation, class... Arguments>
auto CSubscriptView::Forward(const Subscript& at, Operation operation,
                             Arguments&&... arguments) const {
  using Answer = std::invoke_result_t<Operation, Value&, Arguments&..., const Subscript&>;
  const std::optional<Subscript> merged = AppendSubscript(target_.subscript, at);
  if (merged && target_.object != nullptr)
    return std::invoke(operation, *target_.object, arguments..., *merged);
  if constexpr (std::is_same_v<Answer, Error>) {
    return merged ? Error::NoTarget : Error::Failed;
  } else {
    return Answer();
  }
}

CSubscriptView::CSubscriptView(const ObjectRef& target) : CScriptNuboObject(type::kView) {
  if (target.object != nullptr) Bind(target);
}

Error CSubscriptView::Bind(ObjectRef target) {
  ObjectRef resolved;
  const Error error = target.object->GetElementRef(resolved, target.subscript);
  if (!Failed(error)) target_ = resolved;
  return error;
}

Error CSubscriptView::ClearData() {
  target_ = {};
  return Error::None;
}

Error CSubscriptView::AttachPointer(void* object, const Subscript& at) {
  return object == nullptr ? ClearData() : Bind({static_cast<Value*>(object), at});
}

Error CSubscriptView::CheckArgType(ObjectRef& out) {
  out = target_;
  return Error::None;
}

Error CSubscriptView::ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                                    OperatorOptions& options) {
  if (std::exchange(options.bind, false)) {
    const bool canBind =
        op.Code() == OpCode::Assign && target_.object == nullptr && operand.object != nullptr;
    return canBind ? Bind(operand) : Error::BadBind;
  }
  return Forward(at, [&](Value& target, const Subscript& merged) {
    return target.ApplyOperator(merged, op, operand, options);
  });
}

const MemberTable* CSubscriptView::Members() const {
  return target_.object != nullptr ? target_.object->Members() : nullptr;
}

Error CSubscriptView::Invoke(MemberBody body, CCallFrame& frame) noexcept {
  return Forward(frame.GetSubscript(), [&](Value& target, const Subscript& merged) {
    CCallFrame call = frame;
    call.SetSubscript(merged);
    return target.Invoke(body, call);
  });
}

// The plain operations.

bool CSubscriptView::SetText(std::string_view text) {
  if (IsWhole()) return target_.object->SetText(text);
  return !Failed(Forward({}, &Value::ParseElement, text));
}

bool CSubscriptView::GetInt(std::int32_t& out) const {
  if (IsWhole()) return target_.object->GetInt(out);
  double value = 0;
  if (!GetDouble(value)) return false;
  out = SaturatingCast<std::int32_t>(value);
  return true;
}

bool CSubscriptView::SetInt(std::int32_t value) {
  return IsWhole() ? target_.object->SetInt(value) : !Failed(SetElement(value));
}

bool CSubscriptView::GetDouble(double& out) const {
  return IsWhole() ? target_.object->GetDouble(out) : !Failed(GetElement(out));
}

bool CSubscriptView::SetDouble(double value) {
  return IsWhole() ? target_.object->SetDouble(value) : !Failed(SetElement(value));
}

bool CSubscriptView::SetDoublePtr(const double& value) {
  if (IsWhole()) return target_.object->SetDoublePtr(value);
  return IsIntegerTypeCode(ElementTypeOf(GetTypeCode())) ? SetInt(PlainCast<std::int32_t>(value))
                                                         : SetDouble(value);
}

bool CSubscriptView::GetComplex(Complex& out) const {
  return IsWhole() ? target_.object->GetComplex(out) : !Failed(GetElement(out));
}

bool CSubscriptView::SetComplex(Complex value) {
  return IsWhole() ? target_.object->SetComplex(value) : !Failed(SetElement(value));
}

bool CSubscriptView::GetTuple(ElementOut out) const {
  return IsWhole() ? target_.object->GetTuple(out) : !Failed(ReadElement(out, {}));
}

// The operations that take a subscript.

Error CSubscriptView::ReadElement(ElementOut out, const Subscript& at) const {
  return Forward(at, &Value::ReadElement, out);
}

Error CSubscriptView::WriteElement(const Element& value, const Subscript& at) {
  return Forward(at, &Value::WriteElement, value);
}

Error CSubscriptView::GetElementIntSat(std::int32_t& out, const Subscript& at) const {
  return Forward(at, &Value::GetElementIntSat, out);
}

Error CSubscriptView::FormatElement(std::string& text, const Subscript& at) const {
  return Forward(at, &Value::FormatElement, text);
}

bool CSubscriptView::IsElementValid(const Subscript& at) const {
  return Forward(at, &Value::IsElementValid);
}

std::optional<std::string_view> CSubscriptView::LockText(const Subscript& at) const {
  return Forward(at, &Value::LockText);
}

Error CSubscriptView::ResolveSubscript(SourceRun& out, const Subscript& at) {
  return Forward(at, &Value::ResolveSubscript, out);
}

Error CSubscriptView::ResolveSubscript2(SourceBlock& out, const Subscript& at) {
  return Forward(at, &Value::ResolveSubscript2, out);
}

Error CSubscriptView::GetSubscriptRange(std::int32_t& first, std::int32_t& end,
                                        const Subscript& at) {
  return Forward(at, &Value::GetSubscriptRange, first, end);
}

Error CSubscriptView::SetSubscriptSize(std::int32_t size, const Subscript& at) {
  return Forward(at, &Value::SetSubscriptSize, size);
}

Error CSubscriptView::ResizeAt(std::int32_t size, const Subscript& at) {
  return Forward(at, &Value::ResizeAt, size);
}

Error CSubscriptView::LockElement(void*& out, std::int32_t size, const Subscript& at) {
  return Forward(at, &Value::LockElement, out, size);
}

Error CSubscriptView::UnlockElement(const Subscript& at) {
  return Forward(at, &Value::UnlockElement);
}

Error CSubscriptView::GetDataPtr(void*& out, const Subscript& at) {
  return Forward(at, &Value::GetDataPtr, out);
}

Error CSubscriptView::GetElementRef(ObjectRef& out, const Subscript& at) {
  return Forward(at, &Value::GetElementRef, out);
}

Error CSubscriptView::GetRef(ObjectRef& out, const Subscript& at) {
  return Forward(at, &Value::GetRef, out);
}

Error CSubscriptView::GetElementVariant(Variant& out, const Subscript& at) const {
  return Forward(at, &Value::GetElementVariant, out);
}

platform::Variant* CSubscriptView::GetElementArray(const Subscript& at) {
  return Forward(at, &Value::GetElementArray);
}

Error CSubscriptView::GetElementDispatch(void*& out, const Subscript& at) const {
  return Forward(at, &Value::GetElementDispatch, out);
}

Error CSubscriptView::ExchangeStorage(KeyedStore& store, std::string_view key, Transfer direction,
                                      const Subscript& at) {
  return Forward(at, &Value::ExchangeStorage, store, key, direction);
}

Error CSubscriptView::ExchangePartner(KeyedStore& partner, std::string_view key, Transfer direction,
                                      const Subscript& at) {
  return Forward(at, &Value::ExchangePartner, partner, key, direction);
}

void CSubscriptView::PrepareShow(const Subscript& at) { Forward(at, &Value::PrepareShow); }

void* CSubscriptView::GetTypedPtr(TypeCode code, const Subscript* at) {
  if (at == nullptr)
    return target_.object != nullptr ? target_.object->GetTypedPtr(code, at) : nullptr;
  return Forward(*at, [&](Value& target, const Subscript& merged) {
    return target.GetTypedPtr(code, &merged);
  });
}

Error CSubscriptView::MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) {
  return Forward(at, [&](Value& target, const Subscript& merged) {
    return target.MarshalArg(out, merged, refuseMissing);
  });
}

// The operations that concern the target as a whole.

TypeCode CSubscriptView::GetTypeCode() const {
  return target_.object != nullptr ? target_.object->GetTypeCode() : type::kView;
}

Value* CSubscriptView::GetTag() const {
  return target_.object != nullptr ? target_.object->GetTag() : nullptr;
}

void CSubscriptView::SetTag(Value* tag) {
  if (target_.object != nullptr) target_.object->SetTag(tag);
}

Error CSubscriptView::IsUnassigned(bool& out) const {
  return target_.object != nullptr ? target_.object->IsUnassigned(out) : Error::NoTarget;
}

std::optional<std::string> CSubscriptView::GetTextNumber(std::int32_t index) const {
  return target_.object != nullptr ? target_.object->GetTextNumber(index) : std::nullopt;
}

Error CSubscriptView::ResolveNamePath(NamePath& path, PathStep step, bool create) {
  if (step == PathStep::MarkBound) return Error::None;
  return target_.object != nullptr ? target_.object->ResolveNamePath(path, step, create)
                                   : Error::NoTarget;
}

std::string CSubscriptView::ClearText(std::span<const std::string> names) const {
  return target_.object != nullptr ? target_.object->ClearText(names) : std::string();
}

bool CSubscriptView::GetDisplayString(std::string& text, std::int32_t index) const {
  if (target_.object != nullptr) return target_.object->GetDisplayString(text, index);
  text = "[Unbound]";
  return false;
}

std::int32_t CSubscriptView::GetDisplayCount() const {
  return target_.object != nullptr ? target_.object->GetDisplayCount() : 0;
}

}  // namespace kavolt::value
