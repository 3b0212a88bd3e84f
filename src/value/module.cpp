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
  static abi::Word state = 0;
  const abi::RoutineResolver resolver = Registered().routineResolver;
  return resolver != nullptr ? resolver(name, &state) : nullptr;
}

}  // namespace kavolt::value
