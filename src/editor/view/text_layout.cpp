#include "editor/view/text_layout.h"

#include <algorithm>
#include <cstring>

#include "editor/text/utf8.h"
#include "editor/view/display_list.h"
#include "platform/code_page.h"

namespace kavolt::editor {

// --- Settings and what goes stale ---

bool TextLayout::SetTabSize(int size) {
  if (size < 1 || size > kMaximumTabSize || size == tabSize_) return false;
  tabSize_ = size;
  widths_.Forget();
  return true;
}

void TextLayout::SetMargin(bool on) {
  margin_ = on;
  metrics_.visibleColumns = -1;
}

void TextLayout::Reset() {
  ForgetCells();
  tabSize_ = kDefaultTabSize;
  widths_.Forget();
}

void TextLayout::ForgetCells() { metrics_ = {}; }

void TextLayout::ForgetClient() { metrics_.visibleLines = metrics_.visibleColumns = -1; }

void TextLayout::FollowChange(const EditHint* hint, int code, std::int32_t line) {
  widths_.Follow(hint, code, line, lines_.Count(), MeasureLine());
}

// --- Metrics ---

void TextLayout::MeasureCells() {
  if (metrics_.charWidth >= 0 && metrics_.lineHeight >= 0) return;
  const CellSize cell = surface_.GetCellSize();
  metrics_.charWidth = std::max(cell.width, 1);
  metrics_.lineHeight = std::max(cell.height, 1);
}

int TextLayout::CharWidth() {
  MeasureCells();
  return metrics_.charWidth;
}

int TextLayout::LineHeight() {
  MeasureCells();
  return metrics_.lineHeight;
}

int TextLayout::VisibleLines() {
  if (metrics_.visibleLines < 0) {
    metrics_.visibleLines = std::max(surface_.GetClientSize().height, 0) / LineHeight();
  }
  return metrics_.visibleLines;
}

int TextLayout::VisibleColumns() {
  if (metrics_.visibleColumns < 0) {
    metrics_.visibleColumns =
        std::max(surface_.GetClientSize().width - MarginWidth(), 0) / CharWidth();
  }
  return metrics_.visibleColumns;
}

const LayoutMetrics& TextLayout::Measure() {
  VisibleLines();
  VisibleColumns();
  return metrics_;
}

const LineWidths& TextLayout::MeasureWidths() {
  if (!widths_.Known()) widths_.Fill(lines_.Count(), MeasureLine());
  return widths_;
}

LineWidths::Measure TextLayout::MeasureLine() const {
  return [this](std::int32_t line) { return LineWidth(line); };
}

// A character takes at least one cell and usually at most four bytes, so the first four bytes
// for each cell of the limit mostly reach it.
int TextLayout::LineWidthUpTo(std::int32_t line, int limit) const {
  constexpr std::int64_t kMostBytesOfACharacter = 4;
  const std::int64_t prefix = kMostBytesOfACharacter * std::max(limit, 0);
  if (lines_.Length(line) > prefix &&
      DisplayColumn({static_cast<std::int32_t>(prefix), line}) >= limit) {
    return limit;
  }
  return std::min(LineWidth(line), limit);
}

// --- Cells ---

namespace {

// What the cells of a stretch depend on: its tabs, and the bytes that continue a character.
struct ByteCounts {
  bool tabs = false;
  bool mayBeWide = false;  // a byte from 0xE0 up, which may lead a wide character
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
    // 111xxxxx, each byte from 0xE0 up: a lead of a three- or four-byte sequence, or of none.
    counts.mayBeWide = counts.mayBeWide || (word & (word << 1) & (word << 2) & kHighBits) != 0;
    // 10xxxxxx: the high bit set and the next one clear; the multiplication sums the eight
    // one-bit flags into the top byte.
    const std::uint64_t continuing = (word & ~(word << 1) & kHighBits) >> 7;
    counts.continuing += static_cast<int>((continuing * kOnes) >> 56);
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    counts.tabs = counts.tabs || byte == '\t';
    counts.continuing += IsContinuationByte(byte) ? 1 : 0;
    counts.mayBeWide = counts.mayBeWide || byte >= kFirstWideLead;
  }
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

// The character of a line at which `stop`, given the cell where the character starts and the
// cell after it, first holds; the end of the line when it never does.
struct CellStep {
  std::int32_t column;
  int cell;
  int next;
  bool found;
};

template <typename Stop>
CellStep FindCell(std::string_view text, bool utf8, int tabSize, Stop stop) {
  int cell = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (utf8 && IsContinuationByte(static_cast<unsigned char>(text[i]))) continue;
    const int next = cell + CellsAt(text, i, cell, tabSize, utf8);
    if (stop(cell, next)) return {static_cast<std::int32_t>(i), cell, next, true};
    cell = next;
  }
  return {static_cast<std::int32_t>(text.size()), cell, cell, false};
}

}  // namespace

int TextLayout::DisplayColumn(TextPos position) const {
  const std::string_view line = lines_.Text(position.line);
  const bool utf8 = lines_.IsUtf8();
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

std::string TextLayout::ExpandCells(std::int32_t line, std::int32_t start, std::int32_t end,
                                    CellSpan& span, bool showWhitespace, int clipFrom,
                                    int clipTo) const {
  const std::string_view text = lines_.Text(line);
  const bool utf8 = lines_.IsUtf8();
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
        out += showWhitespace ? static_cast<char>(kWhitespaceMark) : ' ';
        out.append(width - 1, ' ');
      } else if (byte == ' ' && showWhitespace) {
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

std::int32_t TextLayout::ByteColumnAtCell(std::int32_t line, int target) const {
  return FindCell(lines_.Text(line), lines_.IsUtf8(), tabSize_,
                  [target](int, int next) { return next > target; })
      .column;
}

std::int32_t TextLayout::ByteColumnForDisplay(std::int32_t line, int target) const {
  const CellStep step =
      FindCell(lines_.Text(line), lines_.IsUtf8(), tabSize_,
               [target](int cell, int next) { return cell >= target || next >= target; });
  if (step.found && step.cell < target && step.next - tabSize_ / 2 < target) {
    return lines_.NextCharacter({step.column, line});
  }
  return step.column;
}

// --- Pixels ---

TextPos TextLayout::PointToPosition(Point point, bool nearest, ScrollOrigin origin) {
  const int charWidth = CharWidth();
  // Twice the cell under the point, so that a wide character's middle is a whole number.
  const int halves = 2 * (point.x - MarginWidth()) / charWidth + 2 * origin.column;
  if (nearest) point.x += charWidth / 2;
  std::int32_t line = point.y / LineHeight() + origin.line;
  line = std::clamp(line, 0, lines_.Count() - 1);
  const int target = std::max(0, (point.x - MarginWidth()) / charWidth + origin.column);
  const std::int32_t column = ByteColumnAtCell(line, target);
  // The nearer side of a wide character is after it once the point is past its middle.
  const std::string_view text = lines_.Text(line);
  if (nearest && lines_.IsUtf8() && column < static_cast<std::int32_t>(text.size()) &&
      IsWideCharacter(CharacterAt(text, static_cast<std::size_t>(column))) &&
      halves >= 2 * DisplayColumn({column, line}) + kWideCharacterCells) {
    return {lines_.NextCharacter({column, line}), line};
  }
  return {column, line};
}

Point TextLayout::PositionToPoint(TextPos position, ScrollOrigin origin) {
  Measure();
  return {CellX(DisplayColumn(position), origin), LineHeight() * (position.line - origin.line)};
}

}  // namespace kavolt::editor
