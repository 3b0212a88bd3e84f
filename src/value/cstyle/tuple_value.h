// The C-style values of pairs and triples of numbers.
#pragma once

#include "value/cstyle/array_value.h"

namespace kavolt::value {

// Where one number is read or stored, it is the first component.
template <TupleElement T>
class CTupleValue final : public CTypedArrayValue<T> {
 public:
  explicit CTupleValue(std::int32_t count) : CTypedArrayValue<T>(ElementTraits<T>::kCode, count) {}

  // Takes one tuple of this type, or each component. What cannot be read stays as it is.
  void ConstructFromFrame(const CCallFrame& frame);

  const MemberTable* Members() const override;
  bool GetTuple(ElementOut out) const override;
  bool SetTuple(const Element& value) override;
  void* GetTypedPtr(TypeCode code, const Subscript* at) override;
};

}  // namespace kavolt::value
