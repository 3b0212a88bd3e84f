#include "controls/runtime_class.h"

namespace kavolt::controls {

const CRuntimeClass CObject::kRuntimeClass{"CObject", kNoSchema, nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* other) const {
  for (const CRuntimeClass* type = this; type != nullptr; type = type->base) {
    if (type == other) return true;
  }
  return false;
}

}  // namespace kavolt::controls
