#include "editor/doc/source_commands.h"

#include <regex>
#include <string>
#include <string_view>

#include "editor/commands.h"
#include "editor/edit/code_edit_view.h"
#include "editor/view/find_support.h"

namespace kavolt::editor {
namespace {

constexpr std::string_view kCommentMarker = "//";

std::int32_t FirstInk(std::string_view text) {
  const std::size_t at = text.find_first_not_of(" \t");
  return static_cast<std::int32_t>(at == std::string_view::npos ? text.size() : at);
}

struct Mapping {
  std::int32_t source;
  std::int32_t view;
};
constexpr Mapping kBookmarkCommands[] = {
    {kToggleBookmarkCommand, kToggleUnnamedBookmark},
    {kNextBookmarkCommand, kNextUnnamedBookmark},
    {kPreviousBookmarkCommand, kPreviousUnnamedBookmark},
    {kClearBookmarksCommand, kClearUnnamedBookmarks},
};

}  // namespace

LineSpan SelectedLines(const CodeEditView& view) {
  if (!view.HasSelection()) return {view.GetCaret().line, view.GetCaret().line};
  const TextRange range = view.GetSelection();
  return {range.start.line, range.end.line};
}

bool CanCommentLines(const CodeEditView& view) {
  const TextBuffer* buffer = view.GetBuffer();
  if (buffer == nullptr || buffer->IsReadOnly()) return false;
  const LineSpan lines = SelectedLines(view);
  return !buffer->IsRangeProtected(lines.first, lines.last);
}

bool CommentLines(CodeEditView& view) {
  if (!CanCommentLines(view)) return false;
  const LineSpan lines = SelectedLines(view);
  for (std::int32_t line = lines.first; line <= lines.last; ++line) {
    const TextPos at{FirstInk(view.GetLineText(line)), line};
    view.InsertAt(at, kCommentMarker, Action::Typing, 0);
  }
  return true;
}

bool UncommentLines(CodeEditView& view) {
  if (!CanCommentLines(view)) return false;
  const LineSpan lines = SelectedLines(view);
  for (std::int32_t line = lines.first; line <= lines.last; ++line) {
    const std::string_view text = view.GetLineText(line);
    if (text.size() <= 1) continue;
    const std::int32_t column = FirstInk(text);
    if (text.substr(static_cast<std::size_t>(column), kCommentMarker.size()) != kCommentMarker) {
      continue;
    }
    const auto length = static_cast<std::int32_t>(kCommentMarker.size());
    view.DeleteRangeAt({column, line}, {column + length, line}, Action::Delete, 0);
  }
  return true;
}

bool RunSourceCommand(CodeEditView& view, std::int32_t id, bool& showWhitespace) {
  switch (id) {
    case kMatchBracketCommand:
      view.Find().MatchBracket();
      return true;
    case kShowWhitespaceCommand:
      showWhitespace = !showWhitespace;
      view.SetShowWhitespace(showWhitespace);
      return true;
    case kCommentCommand:
      CommentLines(view);
      return true;
    case kUncommentCommand:
      UncommentLines(view);
      return true;
    default:
      break;
  }
  for (const Mapping& mapping : kBookmarkCommands) {
    if (mapping.source == id) return view.OnCommand(mapping.view);
  }
  return false;
}

bool IsSourceCommandEnabled(const CodeEditView& view, std::int32_t id) {
  if (id == kCommentCommand || id == kUncommentCommand) return CanCommentLines(view);
  for (const Mapping& mapping : kBookmarkCommands) {
    if (mapping.source == id) return view.IsCommandEnabled(mapping.view);
  }
  return true;
}

// A name that is no identifier names no function, and never becomes part of the pattern.
std::int32_t FindFunctionLine(const TextBuffer& buffer, std::string_view name) {
  const std::string identifier = "[A-Za-z_][A-Za-z0-9_]*";
  if (!std::regex_match(name.begin(), name.end(), std::regex(identifier))) return -1;
  const std::regex definition("^\\s*(" + identifier + "[\\s\\*]+)+" + std::string(name) +
                              "\\s*\\(");
  for (std::int32_t line = 0; line < buffer.GetLineCount(); ++line) {
    const std::string_view text = buffer.GetLine(line);
    if (std::regex_search(text.begin(), text.end(), definition)) return line;
  }
  return -1;
}

}  // namespace kavolt::editor
