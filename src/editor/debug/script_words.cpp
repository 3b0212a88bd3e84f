#include "editor/debug/script_words.h"

#include "platform/text.h"

namespace kavolt::editor {
namespace {

bool IsNameByte(unsigned char c) {
  return platform::IsLetter(static_cast<char>(c)) || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

// A lead byte of a double-byte character, as the editor's code pages have them.
bool IsLeadByte(std::string_view line, std::int32_t at) {
  std::int32_t i = 0;
  while (i < at) i += static_cast<unsigned char>(line[i]) >= 0x81 ? 2 : 1;
  return i == at && at < static_cast<std::int32_t>(line.size()) &&
         static_cast<unsigned char>(line[at]) >= 0x81;
}

// Walking left: '.' and '%' are taken unless doubled, and a '%' ends the word.
std::int32_t LeftBound(std::string_view line, std::int32_t at) {
  char right = 0;
  while (at > 0) {
    const char c = line[at - 1];
    const bool taken = IsNameByte(static_cast<unsigned char>(c)) || (c == '.' && right != '.') ||
                       (c == '%' && right != '%');
    if (!taken) break;
    --at;
    right = c;
    if (c == '%') break;
  }
  return at;
}

// Walking right: a '%' only first, anything after a '%', '.' unless doubled; a '$' ends the word.
std::int32_t RightBound(std::string_view line, std::int32_t at, std::int32_t start) {
  const auto size = static_cast<std::int32_t>(line.size());
  while (at < size) {
    const char c = line[at];
    const char left = at > 0 ? line[at - 1] : 0;
    const bool taken = IsNameByte(static_cast<unsigned char>(c)) || (c == '%' && at == start) ||
                       (c == '$' && left != '$') || (left == '%' && at > start) ||
                       (c == '.' && left != '.');
    if (!taken) break;
    ++at;
    if (c == '$') break;
  }
  return at;
}

}  // namespace

WordBounds ScriptWordAt(std::string_view line, std::int32_t column) {
  const auto size = static_cast<std::int32_t>(line.size());
  if (column < 0 || column > size) return {};
  std::int32_t start = LeftBound(line, column);
  if (start > 0 && !IsLeadByte(line, start) && IsLeadByte(line, start - 1)) --start;
  std::int32_t end = RightBound(line, start, start);
  if (end < column) return {};  // the word before the column ended before it
  if (end > 0 && end < size && IsLeadByte(line, end - 1)) ++end;
  return {start, end};
}

}  // namespace kavolt::editor
