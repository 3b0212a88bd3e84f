// The routines that the core lends to components by name.
#pragma once

#include <string_view>

namespace kavolt::core {

// The address of one of the routines of abi/host_routines.h; null for any other name.
void* FindRoutine(std::string_view name);

}  // namespace kavolt::core
