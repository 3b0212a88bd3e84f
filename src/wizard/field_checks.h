// What a field must be for the generated files to build: a resource id becomes a symbol of the
// resource header and script, and a caption a string of the script, which is kept in code page
// 1252.
#pragma once

#include <string_view>

namespace kavolt::wizard {

inline constexpr int kResourceScriptCodePage = 1252;

// A C identifier that is no keyword of C or of resource scripts and no symbol that the generated
// files define themselves.
bool IsResourceIdName(std::string_view name);

bool FitsResourceScript(std::string_view caption);

}  // namespace kavolt::wizard
