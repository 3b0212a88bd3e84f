#include "value/cstyle/array_value_base.h"

#include <cstring>

#include "abi/missing.h"
#include "value/element/convert.h"

namespace kavolt::value {

bool CTypedArrayValueBase::SetText(std::string_view text) {
  if (GetTypeCode() == type::kDouble) return SetDouble(EvaluateTextToDouble(text));
  return !Failed(ParseElement(text, {}));
}

bool CTypedArrayValueBase::GetInt(std::int32_t& out) const {
  return !Failed(CTypedArrayValueBase::GetElementIntSat(out, {}));
}

Error CTypedArrayValueBase::GetElementIntSat(std::int32_t& out, const Subscript& at) const {
  double value = 0;
  const Error error = GetElement(value, at);
  if (!Failed(error)) out = SaturatingCast<std::int32_t>(value);
  return error;
}

Error CTypedArrayValueBase::ParseElement(std::string_view text, const Subscript& at) {
  const std::optional<double> value = EvaluateText(text);
  return value ? SetElement(*value, at) : Error::Failed;
}

Error CTypedArrayValueBase::ResolveSubscript(SourceRun& out, const Subscript& at) {
  const Error error = CheckElement(at);
  if (!Failed(error)) out = {.first = {this, at}};
  return error;
}

Error CTypedArrayValueBase::ResolveSubscript2(SourceBlock& out, const Subscript& at) {
  const Error error = CheckElement(at);
  if (!Failed(error)) out = {.first = {this, at}};
  return error;
}

std::int32_t CTypedArrayValueBase::GetUBound(int dimension) const {
  return dimension != 0 ? 0 : std::max(GetCount(), 0) - 1;
}

Error CTypedArrayValueBase::ClearData() {
  if (array_.IsOwned()) std::memset(array_.At(0), 0, GetCount() * array_.ElementSize());
  return Error::None;
}

Error CTypedArrayValueBase::LockElement(void*& out, std::int32_t size, const Subscript& at) {
  if (const Error error = CheckElement(at); Failed(error)) return error;
  const auto width = static_cast<std::int64_t>(array_.ElementSize());
  if (size > 0 && !array_.Holds(at[0], (size + width - 1) / width)) return Error::Failed;
  out = array_.At(at[0]);
  return Error::None;
}

Error CTypedArrayValueBase::GetDataPointer(void*& out) const {
  out = array_.At(0);
  return Error::None;
}

Error CTypedArrayValueBase::AttachData(void* data, std::int32_t count) {
  array_.Attach(data, count);
  return Error::None;
}

Error CTypedArrayValueBase::CopyDataIn(const void* source, std::int32_t count,
                                       std::int32_t /*second*/) {
  void* target = nullptr;
  if (const Error error = GetDataPointer(target); Failed(error)) return error;
  if (source == nullptr || !array_.Holds(0, count)) return Error::Failed;
  std::memmove(target, source, count * array_.ElementSize());
  return Error::None;
}

Error CTypedArrayValueBase::ReadFromBuffer(const NativeArgument& value, const Subscript& at) {
  const auto store = [&]<class T>(const T& argument) {
    if constexpr (RealElement<T> || TupleElement<T> || std::same_as<T, Complex>) {
      return SetElement(argument, at);
    } else {
      return Error::NotSupported;
    }
  };
  return std::visit(store, value);
}

Error CTypedArrayValueBase::ExchangePartner(KeyedStore& partner, std::string_view key,
                                            Transfer direction, const Subscript& at) {
  double value = 0;
  if (const Error error = GetElement(value, at); Failed(error)) return error;
  if (direction == Transfer::Save)
    return partner.Put(key, value) ? Error::None : Error::OperatorNotSupported;
  return partner.Load(key, value) ? SetElement(value, at) : Error::OperatorNotSupported;
}

}  // namespace kavolt::value
