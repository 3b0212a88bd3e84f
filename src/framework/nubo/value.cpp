#include "framework/nubo/value.h"

#include "platform/variant.h"

namespace kavolt::nubo {

std::uint32_t CScriptNuboObject::GetTypeClass() const {
  const TypeCode code = GetTypeCode();
  return code >= 0 && code <= 32 ? 1U << (code % 32) : 0;
}

Error CScriptNuboObject::ReadElement(ElementOut out, const Subscript& at) const {
  double* const* number = std::get_if<double*>(&out);
  if (number == nullptr || !IsObjectTypeCode(GetTypeCode())) return Error::NotSupported;
  **number = IsElementValid(at) ? 1 : 0;
  return Error::None;
}

Error CScriptNuboObject::ClearData() {
  return GetTypeCode() == type::kVoid ? Error::None : Error::NotSupported;
}

Error CScriptNuboObject::CheckArgType(ObjectRef& out) {
  out = {this};
  return Error::None;
}

Error CScriptNuboObject::GetElementRef(ObjectRef& out, const Subscript& at) {
  out = {this, at};
  return Error::None;
}

Error CScriptNuboObject::GetRef(ObjectRef& out, const Subscript& at) {
  return CScriptNuboObject::GetElementRef(out, at);
}

Error CScriptNuboObject::ExportRaw(Variant& out, const Subscript& /*at*/) {
  out = {};
  return Error::NotSupported;
}

bool CScriptNuboObject::GetDisplayString(std::string& text, std::int32_t index) const {
  const bool whole = index < 0;
  if (whole && HasSeveralElements()) {
    text = "{...}";
    return true;
  }
  const bool formatted = GetItemText(text, whole ? 0 : index);
  if (formatted && (whole ? UseBracesForWhole() : UseBracesForElement())) AppendBraced(text);
  if (!text.empty() || !RequestTypeInfo(text)) return formatted;

  const Subscript at = index > 0 ? Subscript(index) : Subscript();
  if (IsObjectTypeCode(GetTypeCode()) && !IsElementValid(at)) text += "[Invalid Object]";
  return true;
}

void CScriptNuboObject::AppendBraced(std::string& text) const {
  std::string braced;
  if (!GetBraceText(braced)) return;
  if (!text.empty()) text += '\t';
  text += '{' + braced + '}';
}

bool CScriptNuboObject::RequestTypeInfo(std::string& text) const {
  char buffer[abi::kTextCapacity];
  buffer[0] = '\0';
  if (Host().Send(abi::Request::DescribeType, buffer, GetTypeCode()) <= 0) return false;
  text = buffer;
  return true;
}

Error CheckRowColumn(const CScriptNuboObject& value, const Subscript& at) {
  for (int dimension : {0, 1}) {
    const std::int32_t bound = value.GetUBound(dimension);
    if (at[dimension] < 0 || (bound >= 0 && at[dimension] > bound)) return Error::OutOfRange;
  }
  return Error::None;
}

Error ResolveReference(ObjectRef& ref) {
  if (ref.object == nullptr) return Error::None;
  ObjectRef target;
  if (const Error error = ref.object->CheckArgType(target); Failed(error)) return error;
  const std::optional<Subscript> merged = AppendSubscript(target.subscript, ref.subscript);
  if (!merged) return Error::Failed;
  ref = {target.object, *merged};
  return Error::None;
}

}  // namespace kavolt::nubo
