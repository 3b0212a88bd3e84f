// The export command, which turns a metafile into a PDF file.
#pragma once

#include <string_view>

namespace kavolt::core {

class Core;

// export pdf IN OUT [SETTINGS [WIDTH HEIGHT]]
void Export(Core& core, std::string_view arguments);

}  // namespace kavolt::core
