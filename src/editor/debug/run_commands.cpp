#include "editor/debug/run_commands.h"

#include "platform/text.h"

namespace kavolt::editor {

std::optional<std::string> SectionAtLine(const TextBuffer& buffer, std::int32_t line) {
  if (line < 0 || line >= buffer.GetLineCount()) return std::nullopt;
  const std::string_view text = platform::Trim(buffer.GetLine(line));
  if (text.size() < 3 || text.front() != '[' || text.back() != ']') return std::nullopt;
  const std::string_view name = platform::Trim(text.substr(1, text.size() - 2));
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

std::string SelectedLines(const TextBuffer& buffer, const TextRange& selection) {
  std::int32_t last = selection.end.line;
  if (selection.end.column == 0 && last > selection.start.line) --last;
  std::string text;
  for (std::int32_t line = selection.start.line; line <= last && line < buffer.GetLineCount();
       ++line) {
    text += buffer.GetLine(line);
    text += "\r\n";
  }
  return text;
}

std::string RunCommandText(std::string_view path, std::string_view section) {
  return "run.section(\"" + std::string(path) + "\", " + std::string(section) + ")";
}

}  // namespace kavolt::editor
