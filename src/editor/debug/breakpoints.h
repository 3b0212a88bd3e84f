// Which lines of a script may carry a breakpoint.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "editor/text/text_buffer.h"

namespace kavolt::editor {

// A script line holds a statement to stop at: more than one character once trimmed, and not a
// "//" comment.
bool ScriptLineTakesBreakpoint(std::string_view line);

// Before a Kavolt C run, a breakpoint that stands on no statement line moves down to the next one;
// beyond the last it goes. A statement line is not blank, does not begin with '{' and is accepted
// by the compiled code (`accepts`); with `everyLine` every line is one.
struct BreakpointCheck {
  int count = 0;       // breakpoints left
  bool moved = false;  // some moved or went: the user is told once
};
BreakpointCheck CheckBreakpoints(TextBuffer& buffer, bool everyLine,
                                 const std::function<bool(std::int32_t line)>& accepts);

}  // namespace kavolt::editor
