#include "framework/nubo/call_frame.h"

namespace kavolt::nubo {
namespace {

template <class T>
std::optional<T> TryRead(const CScriptNuboObject* value, bool (CScriptNuboObject::*get)(T&) const) {
  T out{};
  if (value == nullptr || !(value->*get)(out)) return std::nullopt;
  return out;
}

template <class T>
T Converted(std::optional<T> value) {
  Require(value.has_value(), Error::Refused);
  return *std::move(value);
}

Error Delivered(bool accepted) { return accepted ? Error::None : Error::NoReturnSlot; }

}  // namespace

TypeCode CCallFrame::GetArgType(int i) const {
  const CScriptNuboObject* argument = Find(i);
  return argument != nullptr ? argument->GetTypeCode() : type::kUnset;
}

CScriptNuboObject& CCallFrame::GetArg(int i) const {
  CScriptNuboObject* argument = Find(i);
  if (argument == nullptr) Refuse(Error::ArgumentCount);
  return *argument;
}

std::int32_t CCallFrame::GetArgInt(int i) const {
  return Converted(TryRead(&GetArg(i), &CScriptNuboObject::GetInt));
}

double CCallFrame::GetArgDouble(int i) const {
  return Converted(TryRead(&GetArg(i), &CScriptNuboObject::GetDouble));
}

Complex CCallFrame::GetArgComplex(int i) const {
  return Converted(TryRead(&GetArg(i), &CScriptNuboObject::GetComplex));
}

std::string CCallFrame::GetArgString(int i) const {
  return Converted(TryRead(&GetArg(i), &CScriptNuboObject::FormatText));
}

std::string CCallFrame::GetArgText(int i) const {
  return std::string(Converted(GetArg(i).LockText({})));
}

std::uint32_t CCallFrame::GetArgHandle(int i) const {
  std::uint32_t handle = 0;
  Require(!Failed(GetArg(i).GetElement(handle)), Error::Refused);
  return handle;
}

std::int32_t CCallFrame::GetArgSize(int i, Error otherwise) const {
  const std::int32_t size = GetArgInt(i);
  Require(IsValidSize(size), otherwise);
  return size;
}

ObjectRef CCallFrame::FindArgObject(int i, TypeCode mask) const {
  ObjectRef ref;
  Check(GetArg(i).CheckArgType(ref));
  const bool fits = ref.object != nullptr && (mask == type::kAny || ref.object->IsOfType(mask));
  return fits ? ref : ObjectRef{};
}

ObjectRef CCallFrame::GetArgObject(int i, TypeCode mask, Error otherwise) const {
  const ObjectRef ref = FindArgObject(i, mask);
  if (ref.object == nullptr) Refuse(otherwise);
  return ref;
}

std::optional<std::int32_t> CCallFrame::TryArgInt(int i) const {
  return TryRead(Find(i), &CScriptNuboObject::GetInt);
}

std::optional<double> CCallFrame::TryArgDouble(int i) const {
  return TryRead(Find(i), &CScriptNuboObject::GetDouble);
}

std::optional<std::string> CCallFrame::TryArgText(int i) const {
  const CScriptNuboObject* argument = Find(i);
  if (argument == nullptr) return std::nullopt;
  return std::optional<std::string>(argument->LockText({}));
}

std::vector<NativeArgument> CCallFrame::MarshalArgs(int first, bool refuseMissing) const {
  std::vector<NativeArgument> packed;
  for (int i = first; i < GetArgCount(); ++i) {
    Check(GetArg(i).MarshalArg(packed.emplace_back(), {}, refuseMissing));
  }
  return packed;
}

CScriptNuboObject* CCallFrame::GetReturnObject(TypeCode code) const {
  const bool fits = HasReturnSlot() && (code == type::kAny || result_->GetTypeCode() == code);
  return fits ? result_ : nullptr;
}

Error CCallFrame::SetReturnInt(std::int32_t value) const {
  return Delivered(HasReturnSlot() && result_->SetInt(value));
}

Error CCallFrame::SetReturnDouble(double value) const {
  return Delivered(HasReturnSlot() && result_->SetDouble(value));
}

Error CCallFrame::SetReturnFloat(float value) const {
  return Delivered(HasReturnSlot() && !Failed(result_->SetFloat(value)));
}

Error CCallFrame::SetReturnComplex(Complex value) const {
  return Delivered(HasReturnSlot() && result_->SetComplex(value));
}

Error CCallFrame::SetReturnString(std::string_view text) const {
  return Delivered(HasReturnSlot() && result_->SetText(text));
}

Error CCallFrame::SetReturnPointer(void* address) const {
  return Delivered(HasReturnSlot() && !Failed(result_->SetPointer(address)));
}

}  // namespace kavolt::nubo
