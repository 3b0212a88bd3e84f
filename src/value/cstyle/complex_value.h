// CComplexValue, the Kavolt C variable of complex numbers, scalar or array, which starts as zero
// and is built from one complex argument or its two parts.
#pragma once

#include "value/cstyle/array_value.h"

namespace kavolt::value {

class CComplexValue final : public CTypedArrayValue<Complex> {
 public:
  // The elements start as zero, whatever the guard setting.
  explicit CComplexValue(std::int32_t count);

  // Takes one complex argument, or the two parts. What cannot be read stays as it is.
  void ConstructFromFrame(const CCallFrame& frame);

  const MemberTable* Members() const override;
};

}  // namespace kavolt::value
