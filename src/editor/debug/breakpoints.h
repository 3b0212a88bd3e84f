// Which lines of a script may carry a breakpoint.
#pragma once

#include <string_view>

namespace kavolt::editor {

// The command that sets or removes the breakpoint on the caret's line.
inline constexpr int kToggleBreakpointCommand = 60706;

// A script line holds a statement to stop at: more than one character once trimmed, and not a
// "//" comment.
bool ScriptLineTakesBreakpoint(std::string_view line);

}  // namespace kavolt::editor
