// The host's progress display, open for a scope.
#pragma once

#include "coreutil/progress.h"

namespace kavolt::nu {

// Keeps the host's progress display open for as long as it lives.
using NuStatus = coreutil::Progress;

}  // namespace kavolt::nu
