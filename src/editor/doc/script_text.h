// The text that "run as script" hands to the core: the selection, else every line, its lines
// joined with CR LF, for a script's statements end at line ends.
#pragma once

#include <string>

#include "editor/text/text_buffer.h"

namespace kavolt::editor {

std::string ScriptTextOf(const TextBuffer& buffer, const TextRange& selection);

}  // namespace kavolt::editor
