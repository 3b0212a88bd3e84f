#include "framework/nubo/entry/object_base.h"

#include <fmt/core.h>

#include "coreutil/number_text.h"
#include "coreutil/tokens.h"
#include "platform/text.h"

namespace kavolt::nubo {
namespace {

using coreutil::HostLink;

constexpr std::size_t kMaxLineLength = 599;

template <class Member>
const Member* FindByName(const std::vector<Member>& table, std::string_view name) {
  for (const Member& member : table) {
    if (platform::EqualsNoCase(member.name, name)) return &member;
  }
  return nullptr;
}

void ListValue(const HostLink& host, const std::string& head, const NuboProperty& property,
               const std::optional<NuboProperty::Value>& value) {
  const bool isText = property.type == NuboProperty::Type::Text;
  std::string text(coreutil::kMissingText);
  if (value)
    text = isText ? std::get<std::string>(*value) : host.FormatNumber(std::get<double>(*value));
  const std::string line = head + (isText ? "$ = " : " = ") + (text.empty() ? "\"\"" : text);
  host.PrintLine(line.substr(0, kMaxLineLength));
}

void ListProperty(const HostLink& host, const std::string& prefix, const NuboProperty& property) {
  const std::string head = prefix + std::string(property.name);
  if (property.type == NuboProperty::Type::Index) return host.PrintLine(head + "=--");
  if (!property.isArray) return ListValue(host, head, property, property.Read(0));

  const int count = property.getCount ? property.getCount().value_or(-1) : -1;
  if (count <= 0) return ListValue(host, count == 0 ? head + '1' : head, property, std::nullopt);
  for (int i = 0; i < count; ++i) {
    ListValue(host, head + std::to_string(i + 1), property, property.Read(i));
  }
}

}  // namespace

bool CNUBOObjBase::InitValues() {
  bool succeeded = true;
  for (const NuboProperty& property : properties_) {
    if (property.initial && !property.isArray) succeeded &= property.Write(*property.initial, 0);
  }
  for (const SubObject& each : subObjects_) {
    if (each.object != nullptr) {
      succeeded &= each.object->InitValues();
    } else {
      for (const auto& element : *each.array) succeeded &= element->InitValues();
    }
  }
  return succeeded;
}

CNUBOObjBase::Place CNUBOObjBase::Follow(std::string_view path, int& visits) {
  if (path.empty()) return {.object = this};
  ++visits;
  const std::size_t dot = path.find('.');
  const std::string_view first = path.substr(0, dot);
  const std::string_view rest = dot == path.npos ? "" : path.substr(dot + 1);

  if (const SubObject* named = FindByName(subObjects_, first)) {
    if (named->object != nullptr) return named->object->Follow(rest, visits);
    return {.array = rest.empty() ? named->array : nullptr};
  }
  const auto [base, number] = coreutil::SplitIndexedName(first);
  const SubObject* indexed = FindByName(subObjects_, base);
  if (indexed != nullptr && indexed->array != nullptr && number >= 1 &&
      number <= std::ssize(*indexed->array)) {
    return (*indexed->array)[number - 1]->Follow(rest, visits);
  }
  CNUBOObjBase* substitute = FindDynamicObject(path, {});
  return substitute != nullptr ? substitute->Follow(path, visits) : Place{};
}

template <class Member>
const Member* CNUBOObjBase::Find(std::vector<Member> CNUBOObjBase::*table, std::string_view path,
                                 std::string_view name, int& visits) {
  for (CNUBOObjBase* owner = Follow(path, visits).object; owner != nullptr;
       owner = owner->FindDynamicObject({}, name)) {
    ++visits;
    if (const Member* member = FindByName(owner->*table, name)) return member;
  }
  return nullptr;
}

const NuboProperty* CNUBOObjBase::FindProperty(std::string_view path, std::string_view name,
                                               int& visits) {
  return Find(&CNUBOObjBase::properties_, path, name, visits);
}

const CNUBOObjBase::NuboMethod* CNUBOObjBase::FindMethod(std::string_view path,
                                                         std::string_view name, int& visits) {
  return Find(&CNUBOObjBase::methods_, path, name, visits);
}

void CNUBOObjBase::ListMembers(const HostLink& host, const std::string& prefix) const {
  for (const NuboProperty& property : properties_) ListProperty(host, prefix, property);
  for (const NuboMethod& method : methods_)
    host.PrintLine(fmt::format("{}{}()", prefix, method.name));

  const auto list = [&](const CNUBOObjBase& object, std::string_view name) {
    host.PrintLine(fmt::format("{}{}.", prefix, name));
    object.ListMembers(host, prefix + "  ");
  };
  for (const SubObject& each : subObjects_) {
    if (each.object != nullptr) {
      list(*each.object, each.name);
      continue;
    }
    if (each.array->empty()) host.PrintLine(fmt::format("{}{}. <Empty Array>", prefix, each.name));
    int number = 0;
    for (const auto& element : *each.array)
      list(*element, fmt::format("{}{}", each.name, ++number));
  }
}

}  // namespace kavolt::nubo
