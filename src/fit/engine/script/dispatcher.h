// Finds the member that a script or the host means, checks the call and performs it.
#pragma once

#include <cstdint>

#include "abi/script_object.h"
#include "coreutil/host_link.h"
#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {

// By id, as abi::FitDispatchEntry. Makes the host's fit object if it has none.
FitError PerformMember(const coreutil::HostLink& host, std::int32_t id, abi::Word argument,
                       void* value);

// By name, as abi::ScriptObjectEntry.
abi::Outcome ServeScript(const coreutil::HostLink& host, const char* method, const char* text,
                         void* value, std::int32_t action);

}  // namespace kavolt::fit
