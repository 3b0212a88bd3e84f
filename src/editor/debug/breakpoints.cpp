#include "editor/debug/breakpoints.h"

#include "platform/text.h"

namespace kavolt::editor {

bool ScriptLineTakesBreakpoint(std::string_view line) {
  const std::string_view text = platform::Trim(line);
  return text.size() > 1 && !text.starts_with("//");
}

}  // namespace kavolt::editor
