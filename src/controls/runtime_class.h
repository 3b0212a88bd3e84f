// Run-time class records: each item class names its recorded base, which IsKindOf follows even
// where the class is built on another.
#pragma once

#include <cstdint>

#include "controls/export.h"

namespace kavolt::controls {

struct PROPCTRLS_API CRuntimeClass {
  const char* className;
  std::uint32_t schema;
  const CRuntimeClass* base;

  bool IsDerivedFrom(const CRuntimeClass* other) const;
};

inline constexpr std::uint32_t kNoSchema = 0xFFFF;

class PROPCTRLS_API CObject {
 public:
  static const CRuntimeClass kRuntimeClass;

  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
  virtual ~CObject() = default;

  virtual const CRuntimeClass* GetRuntimeClass() const { return &kRuntimeClass; }
  bool IsKindOf(const CRuntimeClass* type) const { return GetRuntimeClass()->IsDerivedFrom(type); }
};

}  // namespace kavolt::controls

// The record and its accessor, declared in a class body.
#define PROPCTRLS_RUNTIME_CLASS()                                             \
 public:                                                                      \
  static const ::kavolt::controls::CRuntimeClass kRuntimeClass;               \
  const ::kavolt::controls::CRuntimeClass* GetRuntimeClass() const override { \
    return &kRuntimeClass;                                                    \
  }

// The record's definition in the class's source file.
#define PROPCTRLS_DEFINE_CLASS(name, recordedBase)                     \
  const ::kavolt::controls::CRuntimeClass name::kRuntimeClass {        \
#name, ::kavolt::controls::kNoSchema, &recordedBase::kRuntimeClass \
  }
