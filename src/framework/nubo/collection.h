// The base of the value objects that hold a list of others.
#pragma once

#include <cstdint>

#include "framework/nubo/kavolt_c_object.h"

namespace kavolt::nubo {

// The base of the objects that hold a list of other objects.
class KCCollectionBase : public KavoltCObject {
 public:
  using KavoltCObject::KavoltCObject;

  // Item, Count and Select.
  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  virtual bool IsNotEmpty() = 0;

  // Hands the item at `position`, counted from 1, to `target`. The position moves on, to 0 after
  // the last item.
  virtual Error NextItem(std::int32_t& position, CScriptNuboObject& target) = 0;

  virtual Error Count(std::int32_t& out) = 0;

  // Delivers the item that the arguments select.
  virtual Error Item(CCallFrame& frame) = 0;
};

}  // namespace kavolt::nubo
