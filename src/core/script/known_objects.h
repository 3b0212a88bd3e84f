// The script objects that the core makes by name on first use.
#pragma once

#include <memory>
#include <string_view>

#include "core/script/object_table.h"

namespace kavolt::core {

// Null if no object has that name.
std::unique_ptr<ScriptObject> CreateKnownObject(Core& core, std::string_view name);

}  // namespace kavolt::core
