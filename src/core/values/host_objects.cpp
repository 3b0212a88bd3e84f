#include "core/values/host_objects.h"

namespace kavolt::core {

std::optional<std::string> NamedObject::GetTextAt(std::int32_t /*sheet*/,
                                                  std::int32_t /*index*/) const {
  return GetTextNumber(0);
}

std::optional<std::string> NamedObject::GetTextNumber(std::int32_t /*index*/) const {
  return Name().empty() ? std::nullopt : std::optional(Name());
}

nubo::Error SourceObject::GetRangeSource(nubo::ObjectRef& out, const nubo::Subscript& /*at*/) {
  if (source_.object == nullptr) return nubo::Error::NoTarget;
  out = source_;
  return nubo::Error::None;
}

}  // namespace kavolt::core
