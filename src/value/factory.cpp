// The library's only export.

#include <limits>

#include "abi/export.h"
#include "abi/value_library.h"
#include "value/builtin/builtin_factory.h"
#include "value/cstyle/cstyle_factory.h"
#include "value/element/traits.h"
#include "value/matrix/matrix_factory.h"
#include "value/module.h"
#include "value/pointer/object_array.h"
#include "value/pointer/subscript_view.h"
#include "value/series/series_factory.h"

namespace kavolt::value {
namespace {

using Kind = abi::ValueEntryKind;

// False if `kind` asks for a value.
bool Register(Kind kind, abi::Word context, abi::Word function, abi::Word settings) {
  switch (kind) {
    case Kind::HostCallback:
      Host() = {context, abi::FromWord<abi::HostCallback>(function)};
      return true;
    case Kind::GuardSettings:
      Registered().guards = {static_cast<std::uint32_t>(settings)};
      return true;
    case Kind::ErrorCallback:
      ReportError(Error::None, abi::FromWord<abi::ErrorCallback>(function));
      return true;
    case Kind::RoutineResolver:
      Registered().routineResolver = abi::FromWord<abi::RoutineResolver>(function);
      return true;
    case Kind::TextListCallback:
      Registered().textListCallback = abi::FromWord<abi::TextListCallback>(function);
      return true;
    default:
      return false;
  }
}

// A count of elements, or for a series of numbers a count of blocks, where any below 1 means one.
bool IsAcceptedCount(TypeCode typeWord, abi::Word count) {
  if (IsValidSize(count)) return true;
  const TypeCode element = ElementTypeOf(typeWord);
  const bool blocks = (typeWord & type::kAnySeries) != 0 &&
                      (ElementSize(element) != 0 || element == type::kComplexParts);
  return blocks && count < 0 && count >= std::numeric_limits<std::int32_t>::min();
}

ValuePtr Create(TypeCode typeWord, abi::Word source, std::int32_t count) {
  const auto* reference = abi::FromWord<const ObjectRef*>(source);
  auto* frame = abi::FromWord<CCallFrame*>(source);
  if ((typeWord & type::kAnyMatrix) != 0 || typeWord == type::kMatrixRoot)
    return CreateMatrixValue(typeWord, frame, count);
  if (ValuePtr builtin = CreateBuiltinValue(typeWord, frame, count)) return builtin;
  if (ValuePtr series = CreateSeriesValue(typeWord, frame, count)) return series;
  switch (ElementTypeOf(typeWord)) {
    case type::kView:
      return std::make_unique<CSubscriptView>(reference != nullptr ? *reference : ObjectRef());
    case type::kPointer:
      return std::make_unique<CObjectArray>(reference, count);
    default:
      return CreateCStyleValue(typeWord, source, count);
  }
}

}  // namespace

KAVOLT_EXPORT void* CreateValue(abi::Word typeWord, abi::Word source, abi::Word count,
                                std::int32_t kind) {
  ValuePtr value;
  Guarded([&] {
    const auto code = static_cast<TypeCode>(typeWord);
    if (Register(Kind{kind}, typeWord, source, count) || ElementTypeOf(code) == 0)
      return Error::None;
    ReportError(Error::None);
    if (IsAcceptedCount(code, count))
      value = Create(code, source, static_cast<std::int32_t>(count));
    return Error::None;
  });
  return value.release();
}

static_assert(std::is_same_v<decltype(CreateValue), abi::CreateValueEntry>);

}  // namespace kavolt::value
