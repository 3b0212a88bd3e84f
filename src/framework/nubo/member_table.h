// The named methods and properties of a class, as constant tables:
//
//   constexpr MethodEntry kEntries[] = {Method<&Counter::Reset>("Reset"),
//                                       Property<GetStep, SetStep>("Step")};
//   constexpr MemberTable kTable{kEntries, &KavoltCObject::kMembers};
//
// A body is a member function `Error (CCallFrame&)` or a function `Error (Class&, CCallFrame&)`.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "framework/nubo/error.h"

namespace kavolt::nubo {

class CCallFrame;
class CTypeBase;

enum class MemberKind { Method = 1, Getter = 2, Setter = 3 };

using MemberBody = Error (*)(CTypeBase& self, CCallFrame& frame);

constexpr std::uint32_t HashKey(std::string_view name) {
  std::uint32_t key = 0;
  for (char c : name) key = key * 33 + static_cast<std::uint32_t>(static_cast<signed char>(c));
  return key;
}

struct MethodEntry {
  std::string_view name;
  std::uint32_t key = 0;
  MemberBody method = nullptr;
  MemberBody getter = nullptr;
  MemberBody setter = nullptr;

  // Null if the member cannot be used that way.
  constexpr MemberBody Body(MemberKind kind) const {
    switch (kind) {
      case MemberKind::Method:
        return method;
      case MemberKind::Getter:
        return getter;
      case MemberKind::Setter:
        return setter;
    }
    return nullptr;
  }
};

// A class's own members, which shadow those of `base`.
struct MemberTable {
  std::span<const MethodEntry> entries;
  const MemberTable* base = nullptr;
};

// Names match exactly. Null if neither the table, which may be null, nor its bases have the member.
const MethodEntry* FindMethodEntry(const MemberTable* table, std::string_view name,
                                   MemberKind kind);

namespace detail {

template <class Class>
Class* OwnerOf(Error (Class::*)(CCallFrame&));
template <class Class>
Class* OwnerOf(Error (Class::*)(CCallFrame&) const);
template <class Class>
Class* OwnerOf(Error (*)(Class&, CCallFrame&));

// The cast is sound because a body is only ever run on the object in whose table it was found.
template <auto kBody>
Error RunOn(CTypeBase& self, CCallFrame& frame) {
  return std::invoke(kBody, *static_cast<decltype(OwnerOf(kBody))>(&self), frame);
}

}  // namespace detail

template <auto kBody>
constexpr MethodEntry Method(std::string_view name) {
  return {.name = name, .key = HashKey(name), .method = detail::RunOn<kBody>};
}

template <auto kGetter>
constexpr MethodEntry Property(std::string_view name) {
  return {.name = name, .key = HashKey(name), .getter = detail::RunOn<kGetter>};
}

// The setter finds the new value in argument 0.
template <auto kGetter, auto kSetter>
constexpr MethodEntry Property(std::string_view name) {
  MethodEntry entry = Property<kGetter>(name);
  entry.setter = detail::RunOn<kSetter>;
  return entry;
}

}  // namespace kavolt::nubo
