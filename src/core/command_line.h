// The options that the core's programs share.
#pragma once

#include <cstddef>
#include <span>

#include "core/core.h"

namespace kavolt::core {

// "--user-dir DIR" at `position`: sets the user folder, steps over both words and answers true.
// Anything else is left alone.
bool TakeCoreOption(std::span<char*> arguments, std::size_t& position, CoreOptions& options);

}  // namespace kavolt::core
