// The library's only export.

#include "abi/value_library.h"
#include "value/module.h"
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

ValuePtr Create(TypeCode typeWord, [[maybe_unused]] abi::Word source,
                [[maybe_unused]] std::int32_t count) {
  if (ValuePtr series = CreateSeriesValue(typeWord, abi::FromWord<CCallFrame*>(source), count))
    return series;
  switch (ElementTypeOf(typeWord)) {
    default:
      return nullptr;
  }
}

}  // namespace

extern "C" [[gnu::visibility("default")]] void* CreateValue(abi::Word typeWord, abi::Word source,
                                                            abi::Word count, std::int32_t kind) {
  ValuePtr value;
  Guarded([&] {
    const auto code = static_cast<TypeCode>(typeWord);
    if (Register(Kind{kind}, typeWord, source, count) || ElementTypeOf(code) == 0)
      return Error::None;
    ReportError(Error::None);
    if (IsValidSize(count)) value = Create(code, source, static_cast<std::int32_t>(count));
    return Error::None;
  });
  return value.release();
}

static_assert(std::is_same_v<decltype(CreateValue), abi::CreateValueEntry>);

}  // namespace kavolt::value
