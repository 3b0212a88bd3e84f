// The root of the values that are objects with a name and methods.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/nubo/call_frame.h"
#include "framework/nubo/value.h"

namespace kavolt::nubo {

// The root of the values that are objects: they have a name and methods, and may have storages.
class KavoltCObject : public CScriptNuboObject {
 public:
  using CScriptNuboObject::CScriptNuboObject;

  // Show, GetStorage, GetStorageNames and GetName.
  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  bool FormatText(std::string& text) const override;
  std::int32_t GetUBound(int /*dimension*/) const override { return -1; }

  // Binding a block or layer to the host's data. Each answers whether it was done.
  virtual bool AttachPairByNames(std::string_view /*xName*/, std::string_view /*yName*/,
                                 std::int32_t /*block*/) {
    return false;
  }
  virtual bool AttachPairWithRelated(std::string_view /*xName*/, std::string_view /*yName*/,
                                     std::span<const abi::RelatedDataset> /*related*/,
                                     std::int32_t /*block*/) {
    return false;
  }
  virtual bool AttachByHostName(std::string_view /*name*/, std::int32_t /*block*/) { return false; }
  virtual bool AttachByNameOrColumn(std::string_view /*name*/, std::int32_t /*column*/,
                                    std::int32_t /*block*/) {
    return false;
  }
  virtual bool DetachBlock(std::int32_t /*block*/) { return true; }

  virtual Error SetSubSize(std::int32_t /*block*/, std::int32_t /*size*/) { return Error::Refused; }
  virtual Error GetSubUBound(std::int32_t /*block*/, std::int32_t& /*out*/) const {
    return Error::Refused;
  }

  // The storage stays the object's. `name` is in upper case.
  virtual KeyedStore* MakeStorage(std::string_view /*name*/, const Subscript& /*at*/,
                                  bool /*create*/) {
    return nullptr;
  }
  virtual bool FillStorageNames(TextList& /*names*/, const Subscript& /*at*/) const {
    return false;
  }

  virtual Error GetName(CCallFrame& frame) { return frame.SetReturnString(""); }
  virtual std::int32_t DoShow(std::int32_t /*mode*/) { return 0; }
};

}  // namespace kavolt::nubo
