// What series and matrices share: binding to the core's data.
#pragma once

#include "framework/nubo/kavolt_c_object.h"
#include "value/module.h"

namespace kavolt::value {

// What series and matrices have in common: their blocks or layers can be bound to the core's data.
// The methods bind the one that the first index of the call names.
class CDataObject : public KavoltCObject {
 public:
  using KavoltCObject::KavoltCObject;

  // Takes an object that carries a name, or the arguments of AttachByName.
  Error AttachMethod(CCallFrame& frame);
  // Takes a dataset's name, or a worksheet's name and a column.
  Error AttachByName(CCallFrame& frame);
  Error DetachMethod(CCallFrame& frame);
};

// For a result that the caller need not want.
inline Error OfferReturnInt(const CCallFrame& frame, std::int32_t value) {
  return frame.HasReturnSlot() ? frame.SetReturnInt(value) : Error::None;
}

}  // namespace kavolt::value
