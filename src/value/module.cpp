#include "value/module.h"

#include "abi/missing.h"

namespace kavolt::value {

Registrations& Registered() {
  static constinit Registrations registrations;
  return registrations;
}

void ReportError(Error code, abi::ErrorCallback offered) {
  abi::ErrorCallback& callback = Registered().errorCallback;
  if (callback == nullptr) callback = offered;
  const abi::ErrorReport report{static_cast<std::int32_t>(code), offered};
  if (callback != nullptr) callback(&report);
}

double EvaluateTextToDouble(std::string_view text) {
  return EvaluateText(text).value_or(kMissingValue);
}

void* FindHostRoutine(const char* name) {
  Registrations& registered = Registered();
  const abi::RoutineResolver resolver = registered.routineResolver;
  return resolver != nullptr ? resolver(name, &registered.resolverState) : nullptr;
}

}  // namespace kavolt::value
