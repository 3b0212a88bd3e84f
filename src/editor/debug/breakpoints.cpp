#include "editor/debug/breakpoints.h"

#include "editor/text/line_flags.h"
#include "platform/text.h"

namespace kavolt::editor {

bool ScriptLineTakesBreakpoint(std::string_view line) {
  const std::string_view text = platform::Trim(line);
  return text.size() > 1 && !text.starts_with("//");
}

namespace {

bool IsStatementLine(std::string_view text) {
  const std::string_view trimmed = platform::Trim(text);
  return !trimmed.empty() && trimmed.front() != '{';
}

}  // namespace

BreakpointCheck CheckBreakpoints(TextBuffer& buffer, bool everyLine,
                                 const std::function<bool(std::int32_t line)>& accepts) {
  BreakpointCheck check;
  bool moving = false;
  for (std::int32_t line = 0; line < buffer.GetLineCount(); ++line) {
    const bool statement =
        everyLine || (IsStatementLine(buffer.GetLine(line)) && accepts && accepts(line));
    bool placed = false;
    if (moving && statement) {
      placed = (buffer.GetLineFlags(line) & kBreakpoint) == 0;
      if (placed) buffer.SetLineFlag(line, kBreakpoint, true, false);
      check.moved = true;
    }
    if ((buffer.GetLineFlags(line) & kBreakpoint) == 0) continue;
    if (placed || statement) {
      ++check.count;
      moving = false;
    } else {
      buffer.SetLineFlag(line, kBreakpoint, false, false);
      moving = true;
    }
  }
  return check;
}

}  // namespace kavolt::editor
