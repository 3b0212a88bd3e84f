#include "fit/engine/state/fit_object.h"

#include "platform/scoped_value.h"

namespace kavolt::fit {

void FitObject::ShowStatus(abi::FitStatus status, const std::string& text) const {
  host.Send(abi::Request::ShowFitStatus, status, text.empty() ? nullptr : text.c_str());
}

bool FitObject::RunEventScript(const std::string& text) {
  const platform::ScopedValue scope(activity, Activity::EventScript);
  return host.RunScript(text);
}

}  // namespace kavolt::fit
