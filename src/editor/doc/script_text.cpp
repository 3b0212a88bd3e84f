#include "editor/doc/script_text.h"

namespace kavolt::editor {

std::string ScriptTextOf(const TextBuffer& buffer, const TextRange& selection) {
  if (!selection.IsEmpty()) return buffer.GetText(selection.start, selection.end, "\r\n");
  return buffer.GetText({0, 0}, buffer.EndOfText(), "\r\n");
}

}  // namespace kavolt::editor
