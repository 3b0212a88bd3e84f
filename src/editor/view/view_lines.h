// The lines of a buffer as a view sees them: without a buffer, one empty line, and a line that
// does not exist is empty and carries no flags.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "editor/text/text_buffer.h"

namespace kavolt::editor {

class ViewLines {
 public:
  void SetBuffer(const TextBuffer* buffer) { buffer_ = buffer; }

  std::int32_t Count() const {
    return buffer_ != nullptr && buffer_->GetLineCount() > 0 ? buffer_->GetLineCount() : 1;
  }
  std::string_view Text(std::int32_t line) const {
    return Holds(line) ? buffer_->GetLine(line) : std::string_view{};
  }
  std::int32_t Length(std::int32_t line) const {
    return static_cast<std::int32_t>(Text(line).size());
  }
  std::uint32_t Flags(std::int32_t line) const {
    return Holds(line) ? buffer_->GetLineFlags(line) : 0;
  }
  bool IsTrailByte(std::int32_t line, std::int32_t column) const {
    return Holds(line) && buffer_->IsTrailByte(line, column);
  }
  // Without a buffer the view takes its text as UTF-8.
  bool IsUtf8() const { return buffer_ == nullptr || buffer_->IsUtf8(); }

  // The column of the character after, or before, the one at `p`, never inside a character.
  std::int32_t NextCharacter(TextPos p) const {
    const std::int32_t length = Length(p.line);
    std::int32_t column = std::min(p.column + 1, length);
    while (column < length && IsTrailByte(p.line, column)) ++column;
    return column;
  }
  std::int32_t PreviousCharacter(TextPos p) const {
    std::int32_t column = std::max(p.column - 1, 0);
    while (column > 0 && IsTrailByte(p.line, column)) --column;
    return column;
  }

 private:
  bool Holds(std::int32_t line) const {
    return buffer_ != nullptr && line >= 0 && line < buffer_->GetLineCount();
  }

  const TextBuffer* buffer_ = nullptr;
};

}  // namespace kavolt::editor
