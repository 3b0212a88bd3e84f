#include <algorithm>
#include <cstring>

#include "editor/text/utf8.h"
#include "editor/view/text_view_core.h"
#include "platform/code_page.h"

namespace kavolt::editor {

// --- Layout ---

void TextViewCore::MeasureCells() {
  const CellSize cell = surface_.GetCellSize();
  charWidth_ = std::max(cell.width, 1);
  lineHeight_ = std::max(cell.height, 1);
}

int TextViewCore::CharWidth() {
  if (charWidth_ < 0) MeasureCells();
  return charWidth_;
}

int TextViewCore::LineHeight() {
  if (lineHeight_ < 0) MeasureCells();
  return lineHeight_;
}

int TextViewCore::VisibleLines() {
  if (visibleLines_ < 0)
    visibleLines_ = std::max(surface_.GetClientSize().height, 0) / LineHeight();
  return visibleLines_;
}

int TextViewCore::VisibleColumns() {
  if (visibleColumns_ < 0) {
    visibleColumns_ = std::max(surface_.GetClientSize().width - MarginWidth(), 0) / CharWidth();
  }
  return visibleColumns_;
}

// Cells: a tab runs to the next tab stop, a character takes one, the rest of its bytes none.
namespace {

// What the cells of a stretch depend on: its tabs, and the bytes that continue a character.
struct ByteCounts {
  bool tabs = false;
  bool mayBeWide = false;  // a byte that can lead a wide character
  int continuing = 0;
};

// Eight bytes at a time, as the widths of every line of a long file are the hot loop of a view's
// first paint.
ByteCounts CountBytes(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr std::uint64_t kTabs = kOnes * '\t';
  ByteCounts counts;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t tab = word ^ kTabs;  // a zero byte where a tab was
    counts.tabs = counts.tabs || ((tab - kOnes) & ~tab & kHighBits) != 0;
    // 10xxxxxx: the high bit set and the next one clear; the multiplication sums the eight
    // one-bit flags into the top byte.
    const std::uint64_t continuing = (word & ~(word << 1) & kHighBits) >> 7;
    counts.continuing += static_cast<int>((continuing * kOnes) >> 56);
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    counts.tabs = counts.tabs || byte == '\t';
    counts.continuing += IsContinuationByte(byte) ? 1 : 0;
  }
  // Leads of three- and four-byte sequences are rare outside East Asian text.
  counts.mayBeWide = std::ranges::any_of(
      text, [](char byte) { return static_cast<unsigned char>(byte) >= kFirstWideLead; });
  return counts;
}

// The cells that the character at `text[i]`, starting at `cell`, covers: a tab reaches the next
// tab stop, and a wide character of a UTF-8 text takes two.
int CellsAt(std::string_view text, std::size_t i, int cell, int tabSize, bool utf8) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte == '\t') return tabSize - cell % tabSize;
  if (utf8 && byte >= kFirstWideLead && IsWideCharacter(CharacterAt(text, i))) {
    return kWideCharacterCells;
  }
  return 1;
}

}  // namespace

int TextViewCore::DisplayColumn(TextPos position) const {
  const std::string_view line = GetLineText(position.line);
  const bool utf8 = buffer_ == nullptr || buffer_->IsUtf8();
  const std::size_t end = std::min<std::size_t>(std::max(position.column, 0), line.size());
  // The indentation, where tabs usually are, cell by cell; the rest at once when it has none.
  int cells = 0;
  std::size_t i = 0;
  for (; i < end && (line[i] == '\t' || line[i] == ' '); ++i) {
    cells += line[i] == '\t' ? tabSize_ - cells % tabSize_ : 1;
  }
  const std::string_view rest = line.substr(i, end - i);
  const ByteCounts counts = CountBytes(rest);
  if (!counts.tabs && !(utf8 && counts.mayBeWide)) {
    return cells + static_cast<int>(rest.size()) - (utf8 ? counts.continuing : 0);
  }
  for (std::size_t at = 0; at < rest.size(); ++at) {
    if (utf8 && IsContinuationByte(static_cast<unsigned char>(rest[at]))) continue;
    cells += CellsAt(rest, at, cells, tabSize_, utf8);
  }
  return cells;
}

int TextViewCore::GetLineWidth(std::int32_t line) {
  if (!widths_.Known()) widths_.Fill(GetLineCount(), MeasureLine());
  return widths_.Width(line);
}

int TextViewCore::GetWidestLine() {
  if (!widths_.Known()) widths_.Fill(GetLineCount(), MeasureLine());
  return widths_.Widest();
}

LineWidths::Measure TextViewCore::MeasureLine() const {
  return [this](std::int32_t line) { return DisplayColumn({GetLineLength(line), line}); };
}

std::string TextViewCore::ExpandTabs(std::int32_t line, std::int32_t start,
                                     std::int32_t end) const {
  if (start >= end) return {};
  CellSpan span{DisplayColumn({start, line}), 0, 0};
  return ExpandCells(line, start, end, span, 0, INT32_MAX);
}

// Expands the bytes from start to end, whose first cell is span.first, keeping only the
// characters that reach into the cells from clipFrom to clipTo. On return span.first is the
// first kept cell, span.last the cell after the last one kept, and span.end the cell after end.
std::string TextViewCore::ExpandCells(std::int32_t line, std::int32_t start, std::int32_t end,
                                      CellSpan& span, int clipFrom, int clipTo) const {
  const std::string_view text = GetLineText(line);
  const bool utf8 = buffer_ == nullptr || buffer_->IsUtf8();
  std::string out;
  int cell = span.first;
  span.first = -1;
  bool lastKept = false;
  const auto stop = std::min<std::int32_t>(end, static_cast<std::int32_t>(text.size()));
  for (std::int32_t i = start; i < stop; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (utf8 && IsContinuationByte(byte)) {
      if (lastKept) out += static_cast<char>(byte);
      continue;
    }
    const int width = CellsAt(text, static_cast<std::size_t>(i), cell, tabSize_, utf8);
    const bool kept = cell + width > clipFrom && cell < clipTo;
    lastKept = kept;
    if (kept) {
      if (span.first < 0) span.first = cell;
      if (byte == '\t') {
        out += showWhitespace_ ? static_cast<char>(kWhitespaceMark) : ' ';
        out.append(width - 1, ' ');
      } else if (byte == ' ' && showWhitespace_) {
        out += static_cast<char>(kWhitespaceMark);
      } else if (utf8 || byte < 0x80) {
        out += static_cast<char>(byte);
      } else {
        std::string_view one = text.substr(i, 1);
        out += platform::ToUtf8(
            std::u32string(1, platform::TakeCharacter(one, platform::kSystemCodePage)));
      }
      span.last = cell + width;
    }
    cell += width;
  }
  if (span.first < 0) span.first = span.last = cell;
  span.end = cell;
  return out;
}

// The byte column whose cell holds the target cell, never inside a character.
std::int32_t TextViewCore::ByteColumnAtCell(std::int32_t line, int target) const {
  const std::string_view text = GetLineText(line);
  const bool utf8 = buffer_ == nullptr || buffer_->IsUtf8();
  int cell = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (utf8 && IsContinuationByte(byte)) continue;
    const int next = cell + CellsAt(text, i, cell, tabSize_, utf8);
    if (next > target) return static_cast<std::int32_t>(i);
    cell = next;
  }
  return static_cast<std::int32_t>(text.size());
}

// For vertical moves: the nearest boundary to the desired cell, a tab counting as far as its
// middle.
std::int32_t TextViewCore::ByteColumnForDisplay(std::int32_t line, int target) const {
  const std::string_view text = GetLineText(line);
  const bool utf8 = buffer_ == nullptr || buffer_->IsUtf8();
  int cell = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (utf8 && IsContinuationByte(byte)) continue;
    if (cell >= target) return static_cast<std::int32_t>(i);
    const int next = cell + CellsAt(text, i, cell, tabSize_, utf8);
    if (next >= target) {
      if (next - tabSize_ / 2 < target) return NextCharacter({static_cast<std::int32_t>(i), line});
      return static_cast<std::int32_t>(i);
    }
    cell = next;
  }
  return static_cast<std::int32_t>(text.size());
}

TextPos TextViewCore::PointToPosition(Point point, bool nearest) {
  // Twice the cell under the point, so that a wide character's middle is a whole number.
  const int halves = 2 * (point.x - MarginWidth()) / CharWidth() + 2 * firstColumn_;
  if (nearest) point.x += CharWidth() / 2;
  std::int32_t line = point.y / LineHeight() + firstLine_;
  line = std::clamp(line, 0, GetLineCount() - 1);
  const int target = std::max(0, (point.x - MarginWidth()) / CharWidth() + firstColumn_);
  const std::int32_t column = ByteColumnAtCell(line, target);
  // The nearer side of a wide character is after it once the point is past its middle.
  const std::string_view text = GetLineText(line);
  const bool utf8 = buffer_ == nullptr || buffer_->IsUtf8();
  if (nearest && utf8 && column < static_cast<std::int32_t>(text.size()) &&
      IsWideCharacter(CharacterAt(text, static_cast<std::size_t>(column))) &&
      halves >= 2 * DisplayColumn({column, line}) + kWideCharacterCells) {
    return {NextCharacter({column, line}), line};
  }
  return {column, line};
}

Point TextViewCore::PositionToPoint(TextPos position) {
  return {CharWidth() * (DisplayColumn(position) - firstColumn_) + MarginWidth(),
          LineHeight() * (position.line - firstLine_)};
}

}  // namespace kavolt::editor
