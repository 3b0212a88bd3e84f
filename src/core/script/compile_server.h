// The compile services that the core offers for straight-line Kavolt C.
#pragma once

#include "abi/compile_services.h"

namespace kavolt::core {

class Core;

// Serves straight-line Kavolt C (see StraightLineCode). There is no editor.
abi::CompileServiceTable CompileServices(Core& core);

}  // namespace kavolt::core
