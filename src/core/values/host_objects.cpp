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

std::optional<nubo::StructMember> StructureObject::GetStructMember(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= members_.size()) return std::nullopt;
  const Member& member = members_[index];
  return nubo::StructMember{member.first, member.second};
}

}  // namespace kavolt::core
