#include "core/script/type_object.h"

#include "core/core.h"

namespace kavolt::core {

using abi::Action;
using abi::Outcome;
using platform::EqualsNoCase;

Outcome TypeObject::Perform(Action action, const std::string& member, const std::string&,
                            void* value) {
  if (EqualsNoCase(member, "BeginResults") || EqualsNoCase(member, "EndResults")) {
    if (action != Action::RunMethod) return Outcome::Refused;
    core_.FlushLog();
    return Outcome::Handled;
  }
  if (!EqualsNoCase(member, "redirection")) return Outcome::Unknown;
  if (action == Action::FetchNumber) {
    *static_cast<double*>(value) = redirection_;
  } else if (action == Action::AssignNumber) {
    redirection_ = *static_cast<double*>(value);
  } else {
    return Outcome::Refused;
  }
  return Outcome::Handled;
}

}  // namespace kavolt::core
