// The commands that every source view adds to the editing view: comment and uncomment lines,
// whitespace display, the bracket match and the bookmark commands of the source window.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/commands.h"

namespace kavolt::editor {

class CodeEditView;
class TextBuffer;

// The lines of the selection, or the caret's line, from the first to the last.
struct LineSpan {
  std::int32_t first;
  std::int32_t last;
};
LineSpan SelectedLines(const CodeEditView& view);

// The marker goes before the first character that is no blank or tab, one edit a line. A
// protected line refuses and nothing changes.
bool CommentLines(CodeEditView& view);
bool UncommentLines(CodeEditView& view);
bool CanCommentLines(const CodeEditView& view);

// Runs a source command; false for an id that is none of them.
bool RunSourceCommand(CodeEditView& view, std::int32_t id, bool& showWhitespace);
bool IsSourceCommandEnabled(const CodeEditView& view, std::int32_t id);

// The line where the function is defined, or -1: a definition starts a line with its type and
// name, and has its parameters after the name.
std::int32_t FindFunctionLine(const TextBuffer& buffer, std::string_view name);

}  // namespace kavolt::editor
