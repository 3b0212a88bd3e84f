// What a buffer tells its views after each change, and how a position follows an edit.
#pragma once

#include <cstdint>

#include "editor/text/text_pos.h"

namespace kavolt::editor {

// The bits of a change code. A view tests the bits, not the whole value.
enum HintCode : std::int32_t {
  kHintWidths = 0x1,       // line widths may have changed
  kHintLineCount = 0x2,    // the number of lines may have changed
  kHintOneLine = 0x100,    // only the given line is affected
  kHintReset = 0x1000,     // everything changed
  kHintLineText = 0x101,   // one line's text changed
  kHintLines = 0x3,        // lines were added or removed, from the given line on
  kHintLineFlags = 0x300,  // one line's flags changed
};

// An insertion or deletion from start to end (the end is just after the text).
class EditHint {
 public:
  enum class Kind { Insertion, Deletion };

  EditHint(Kind kind, TextPos start, TextPos end) : kind_(kind), start_(start), end_(end) {}

  Kind GetKind() const { return kind_; }
  TextPos Start() const { return start_; }
  TextPos End() const { return end_; }

  // Where a position that was valid before the change stands after it.
  TextPos AdjustPosition(TextPos position) const {
    return kind_ == Kind::Insertion ? AfterInsertion(position) : AfterDeletion(position);
  }

 private:
  TextPos AfterInsertion(TextPos p) const {
    const std::int32_t added = end_.line - start_.line;
    if (p.line < start_.line) return p;
    if (p.line > start_.line) return {p.column, p.line + added};
    if (p.column > start_.column) return {end_.column + (p.column - start_.column), end_.line};
    return p;
  }

  TextPos AfterDeletion(TextPos p) const {
    const std::int32_t removed = end_.line - start_.line;
    if (p.line < start_.line) return p;
    if (p.line > end_.line) return {p.column, p.line - removed};
    if (p.line == end_.line && p.column >= end_.column) {
      return {start_.column + (p.column - end_.column), start_.line};
    }
    if (p.line == start_.line)
      return {p.column <= start_.column ? p.column : start_.column, p.line};
    return start_;
  }

  Kind kind_;
  TextPos start_;
  TextPos end_;
};

}  // namespace kavolt::editor
