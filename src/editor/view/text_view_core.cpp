#include "editor/view/text_view_core.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "editor/text/utf8.h"
#include "editor/view/commands.h"
#include "editor/view/find_support.h"
#include "platform/code_page.h"

namespace kavolt::editor {

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kSilver = Rgb(192, 192, 192);
constexpr std::uint32_t kWindowColour = kWhite;
constexpr std::uint32_t kScrollBarColour = Rgb(212, 208, 200);

enum ColourIndex {
  kWindowIndex = 0,
  kLineBackgroundIndex = 1,
  kTextIndex = 2,
  kMarginIndex = 3,
  kSelectionBackgroundIndex = 4,
  kSelectionTextIndex = 5,
  kProtectedIndex = 21,
};

constexpr std::uint32_t kDefaultOptionColours[kOptionColourCount] = {
    Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 128, 0), Rgb(255, 0, 255),   Rgb(0, 0, 255),
    Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(128, 0, 0), Rgb(128, 128, 128), Rgb(0, 0, 128),
};

// The option colour behind each token class of the colour table.
constexpr OptionColour kClassColours[] = {
    OptionColour::Keyword, OptionColour::Comment, OptionColour::Number,
    OptionColour::A,       OptionColour::String,  OptionColour::C,
    OptionColour::E,       OptionColour::B,       OptionColour::D,
};

// Marker masks by image, from the top image (drawn last) to the bottom one.
struct MarkerImage {
  std::uint32_t mask;
  int image;
};
constexpr MarkerImage kMarkerImages[] = {
    {kSecondMark, 14},     {kUnnamedBookmark, 13}, {BookmarkMask(0), 12}, {BookmarkMask(9), 11},
    {BookmarkMask(8), 10}, {BookmarkMask(7), 9},   {BookmarkMask(6), 8},  {BookmarkMask(5), 7},
    {BookmarkMask(4), 6},  {BookmarkMask(3), 5},   {BookmarkMask(2), 4},  {BookmarkMask(1), 3},
    {kGoToLine, 2},        {kBreakpoint, 1},       {kExecutionPoint, 0},
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         c >= 0x80;
}

}  // namespace

std::string ToOutsideBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string FromOutsideBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// --- Pane groups ---

void PaneGroup::Add(TextViewCore* view, int row, int column) {
  panes_.push_back({view, row, column});
}

void PaneGroup::Remove(TextViewCore* view) {
  std::erase_if(panes_, [view](const Pane& pane) { return pane.view == view; });
}

void PaneGroup::Follow(const TextViewCore& leader, bool vertical) const {
  const auto self = std::find_if(panes_.begin(), panes_.end(),
                                 [&](const Pane& pane) { return pane.view == &leader; });
  if (self == panes_.end()) return;
  for (const Pane& pane : panes_) {
    if (pane.view == &leader) continue;
    if (vertical ? pane.row == self->row : pane.column == self->column) {
      pane.view->FollowPane(leader, vertical);
    }
  }
}

// --- Binding and settings ---

TextViewCore::TextViewCore(Surface& surface)
    : surface_(surface), find_(std::make_unique<FindSupport>(*this)) {
  std::copy(std::begin(kDefaultOptionColours), std::end(kDefaultOptionColours), optionColours_);
}

TextViewCore::~TextViewCore() {
  if (buffer_ != nullptr) buffer_->RemoveView(this);
  if (panes_ != nullptr) panes_->Remove(this);
}

void TextViewCore::AttachBuffer(TextBuffer* buffer) {
  if (buffer_ != nullptr) buffer_->RemoveView(this);
  buffer_ = buffer;
  if (buffer_ != nullptr) buffer_->AddView(this);
  ResetView();
  UpdateScrollBars();
}

void TextViewCore::SetPaneGroup(PaneGroup* group, int row, int column) {
  if (panes_ != nullptr) panes_->Remove(this);
  panes_ = group;
  if (panes_ == nullptr) return;
  // A lower pane takes the columns of the top one of its column, a later pane the lines of the
  // first one of its row.
  for (const auto& pane : panes_->panes_) {
    if (row > 0 && pane.row == 0 && pane.column == column) firstColumn_ = pane.view->firstColumn_;
    if (column > 0 && pane.column == 0 && pane.row == row) firstLine_ = pane.view->firstLine_;
  }
  panes_->Add(this, row, column);
}

void TextViewCore::ResetMetrics() {
  charWidth_ = lineHeight_ = visibleLines_ = visibleColumns_ = -1;
  desiredColumn_ = -1;
}

void TextViewCore::ResetView() {
  firstLine_ = firstColumn_ = 0;
  ResetMetrics();
  tabSize_ = kDefaultTabSize;
  states_.clear();
  firstUnknownState_ = 0;
  ForgetWidths();
  if (!printing_) {
    caret_ = anchor_ = active_ = extensionAnchor_ = {};
  }
  keepSelection_ = false;
  ResetSearch();
  if (focus_) UpdateCaret();
}

void TextViewCore::ResetSearch() { find_->Forget(); }

void TextViewCore::SetTabSize(int size) {
  if (size < 1 || size > kMaximumTabSize || size == tabSize_) return;
  tabSize_ = size;
  ForgetWidths();
  UpdateScrollBars();
  surface_.InvalidateAll();
  UpdateCaret();
}

void TextViewCore::FontChanged() {
  ResetMetrics();
  UpdateScrollBars();
  UpdateCaret();
  surface_.InvalidateAll();
}

void TextViewCore::SetOptionColour(OptionColour which, std::uint32_t colour) {
  std::uint32_t& slot = optionColours_[static_cast<int>(which)];
  if (slot == colour) return;
  slot = colour;
  surface_.InvalidateAll();
}

std::uint32_t TextViewCore::GetOptionColour(OptionColour which) const {
  return optionColours_[static_cast<int>(which)];
}

void TextViewCore::SetShowWhitespace(bool on) {
  if (showWhitespace_ == on) return;
  showWhitespace_ = on;
  surface_.InvalidateAll();
}

void TextViewCore::SetMargin(bool on) {
  if (margin_ == on) return;
  margin_ = on;
  visibleColumns_ = -1;
  surface_.InvalidateAll();
}

void TextViewCore::SetScanner(const Scanner* scanner) {
  scanner_ = scanner;
  states_.clear();
  firstUnknownState_ = 0;
  surface_.InvalidateAll();
}

void TextViewCore::EnableColoring(bool on) {
  coloring_ = on;
  states_.clear();
  firstUnknownState_ = 0;
  surface_.InvalidateAll();
}

// --- Lines ---

std::int32_t TextViewCore::GetLineCount() const {
  return buffer_ != nullptr && buffer_->GetLineCount() > 0 ? buffer_->GetLineCount() : 1;
}

std::string_view TextViewCore::GetLineText(std::int32_t line) const {
  if (buffer_ == nullptr || line < 0 || line >= buffer_->GetLineCount()) return {};
  return buffer_->GetLine(line);
}

std::int32_t TextViewCore::GetLineLength(std::int32_t line) const {
  return static_cast<std::int32_t>(GetLineText(line).size());
}

std::uint32_t TextViewCore::GetLineFlags(std::int32_t line) const {
  if (buffer_ == nullptr || line < 0 || line >= buffer_->GetLineCount()) return 0;
  return buffer_->GetLineFlags(line);
}

bool TextViewCore::IsTrailByte(std::int32_t line, std::int32_t column) const {
  return buffer_ != nullptr && line >= 0 && line < buffer_->GetLineCount() &&
         buffer_->IsTrailByte(line, column);
}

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
  return counts;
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
  if (!counts.tabs) {
    return cells + static_cast<int>(rest.size()) - (utf8 ? counts.continuing : 0);
  }
  for (const char byte : rest) {
    if (byte == '\t') {
      cells += tabSize_ - cells % tabSize_;
    } else if (!utf8 || !IsContinuationByte(static_cast<unsigned char>(byte))) {
      ++cells;
    }
  }
  return cells;
}

int TextViewCore::GetLineWidth(std::int32_t line) {
  if (!widthsKnown_) ComputeWidths();
  return line >= 0 && line < static_cast<std::int32_t>(widths_.size()) ? widths_[line] : 0;
}

int TextViewCore::GetWidestLine() {
  if (!widthsKnown_) ComputeWidths();
  return widest_;
}

void TextViewCore::ForgetWidths() {
  widthsKnown_ = false;
  widths_.clear();
  widthCounts_.clear();
  widest_ = 0;
}

// The counts are kept by width, not in a table as long as the widest line: a line of millions
// of cells must cost neither a table of that size nor a walk down it when it shrinks.
void TextViewCore::CountWidth(int width, int delta) {
  const auto count = widthCounts_.find(width);
  const std::int32_t now = (count != widthCounts_.end() ? count->second : 0) + delta;
  if (now > 0) {
    widthCounts_[width] = now;
  } else if (count != widthCounts_.end()) {
    widthCounts_.erase(count);
  }
  widest_ = widthCounts_.empty() ? 0 : widthCounts_.rbegin()->first;
}

// The counts of the widths are gathered in a plain histogram first: the lines of a file have few
// widths, and a look-up in the ordered counts for every line would cost more than measuring it.
void TextViewCore::ComputeWidths() {
  const std::int32_t count = GetLineCount();
  widths_.assign(count, 0);
  std::int32_t widest = 0;
  for (std::int32_t line = 0; line < count; ++line) {
    widths_[line] = DisplayColumn({GetLineLength(line), line});
    widest = std::max(widest, widths_[line]);
  }
  std::vector<std::int32_t> histogram(static_cast<std::size_t>(widest) + 1, 0);
  for (const std::int32_t width : widths_) ++histogram[width];
  widthCounts_.clear();
  for (std::int32_t width = 0; width <= widest; ++width) {
    if (histogram[width] > 0)
      widthCounts_.emplace_hint(widthCounts_.end(), width, histogram[width]);
  }
  widest_ = widest;
  widthsKnown_ = true;
}

// Keeps the widths of the lines that a change touched, from the change's own range.
void TextViewCore::FollowWidths(const EditHint* hint, int code, std::int32_t line) {
  if (!widthsKnown_) return;
  const auto measure = [this](std::int32_t l) { return DisplayColumn({GetLineLength(l), l}); };
  if ((code & kHintOneLine) != 0 && line >= 0 && line < static_cast<std::int32_t>(widths_.size())) {
    CountWidth(widths_[line], -1);
    widths_[line] = measure(line);
    CountWidth(widths_[line], 1);
    return;
  }
  if (hint == nullptr) {
    ForgetWidths();
    return;
  }
  const std::int32_t first = hint->Start().line;
  const std::int32_t span = hint->End().line - first;
  const auto known = static_cast<std::int32_t>(widths_.size());
  const bool fits =
      hint->GetKind() == EditHint::Kind::Insertion ? first < known : first + span < known;
  if (first < 0 || span < 0 || !fits) {
    ForgetWidths();
    return;
  }
  if (hint->GetKind() == EditHint::Kind::Insertion) {
    CountWidth(widths_[first], -1);
    widths_.insert(widths_.begin() + first + 1, span, 0);
    for (std::int32_t l = first; l <= first + span; ++l) {
      widths_[l] = measure(l);
      CountWidth(widths_[l], 1);
    }
  } else {
    for (std::int32_t l = first; l <= first + span; ++l) CountWidth(widths_[l], -1);
    widths_.erase(widths_.begin() + first + 1, widths_.begin() + first + span + 1);
    widths_[first] = measure(first);
    CountWidth(widths_[first], 1);
  }
  if (static_cast<std::int32_t>(widths_.size()) != GetLineCount()) ForgetWidths();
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
    const int width = byte == '\t' ? tabSize_ - cell % tabSize_ : 1;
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
    const int next = byte == '\t' ? cell + tabSize_ - cell % tabSize_ : cell + 1;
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
    const int next = byte == '\t' ? cell + tabSize_ - cell % tabSize_ : cell + 1;
    if (next >= target) {
      if (next - tabSize_ / 2 < target) return NextCharacter({static_cast<std::int32_t>(i), line});
      return static_cast<std::int32_t>(i);
    }
    cell = next;
  }
  return static_cast<std::int32_t>(text.size());
}

TextPos TextViewCore::PointToPosition(Point point, bool nearest) {
  if (nearest) point.x += CharWidth() / 2;
  std::int32_t line = point.y / LineHeight() + firstLine_;
  line = std::clamp(line, 0, GetLineCount() - 1);
  const int target = std::max(0, (point.x - MarginWidth()) / CharWidth() + firstColumn_);
  return {ByteColumnAtCell(line, target), line};
}

Point TextViewCore::PositionToPoint(TextPos position) {
  return {CharWidth() * (DisplayColumn(position) - firstColumn_) + MarginWidth(),
          LineHeight() * (position.line - firstLine_)};
}

// --- Colours and painting ---

std::uint32_t TextViewCore::GetColor(int index) const {
  switch (index) {
    case kWindowIndex:
    case kLineBackgroundIndex:
      return printing_ ? kWhite : kWindowColour;
    case kTextIndex:
      return optionColours_[static_cast<int>(OptionColour::Text)];
    case kMarginIndex:
      return kScrollBarColour;
    case kSelectionBackgroundIndex:
      return kBlack;
    case kSelectionTextIndex:
      return kWhite;
    case kProtectedIndex:
      return printing_ ? kWhite : kSilver;
    default:
      break;
  }
  if (index >= 15 && index <= 20) return optionColours_[static_cast<int>(OptionColour::String)];
  if (index >= kKeywordClass && index <= kSectionClass) {
    return optionColours_[static_cast<int>(kClassColours[index - kKeywordClass])];
  }
  return kBlack;
}

std::uint32_t TextViewCore::GetLineStartState(std::int32_t line) {
  if (line < 0 || !IsColoringEnabled()) return 0;
  const std::int32_t count = GetLineCount();
  if (static_cast<std::int32_t>(states_.size()) != count) {
    states_.resize(count, 0);
    firstUnknownState_ = std::min(firstUnknownState_, count);
  }
  line = std::min(line, count - 1);
  while (firstUnknownState_ <= line) {
    const std::int32_t l = firstUnknownState_;
    const std::uint32_t before = l > 0 ? states_[l - 1] : 0;
    states_[l] = scanner_->ScanLine(before, GetLineText(l), nullptr);
    ++firstUnknownState_;
  }
  return states_[line];
}

void TextViewCore::FollowStates(int code, std::int32_t line) {
  if ((code & kHintOneLine) == 0) {
    states_.resize(GetLineCount(), 0);
  }
  firstUnknownState_ =
      std::clamp(std::min(firstUnknownState_, line), 0, static_cast<std::int32_t>(states_.size()));
}

DisplayList TextViewCore::Paint(int firstRow, int lastRow) {
  DisplayList list;
  list.marginWidth = MarginWidth();
  for (int row = std::max(firstRow, 0); row <= lastRow; ++row) list.rows.push_back(PaintRow(row));
  return list;
}

void TextViewCore::AddMarginImages(DisplayRow& row) const {
  if (row.line < 0) return;
  const std::uint32_t flags = GetLineFlags(row.line);
  for (const MarkerImage& marker : kMarkerImages) {
    if ((flags & marker.mask) != 0) row.marginImages.push_back(marker.image);
  }
  // The table runs from the top image down; paint the lowest numbers last, on top.
  row.marginImageY = row.top + (row.height - kMarkerImageSize) / 2;
}

// One stretch of a run, split where the selection begins and ends on this line, and cut to the
// cells that the window shows. `cell` is the stretch's first cell and moves past it.
void TextViewCore::AddPart(DisplayRow& row, std::int32_t line, std::int32_t from, std::int32_t to,
                           int tokenClass, int& cell) {
  if (from >= to) return;
  const TextRange selection = GetSelection();
  const bool showSelection = focus_ || keepSelection_;
  std::int32_t bounds[4] = {from, 0, 0, 0};
  int count = 1;
  for (const TextPos& cut : {selection.start, selection.end}) {
    if (showSelection && cut.line == line && cut.column > from && cut.column < to) {
      bounds[count++] = cut.column;
    }
  }
  bounds[count++] = to;
  // The cuts lie strictly between the ends, so only the two of them can be out of order.
  if (count == 4 && bounds[1] > bounds[2]) std::swap(bounds[1], bounds[2]);
  const bool protectedLine = (GetLineFlags(line) & kProtected) != 0;
  const int clipFrom = firstColumn_;
  const int clipTo = firstColumn_ + VisibleColumns() + 1;
  for (int i = 0; i + 1 < count; ++i) {
    if (cell >= clipTo) return;
    CellSpan span{cell, 0, 0};
    TextRun run;
    run.text = ExpandCells(line, bounds[i], bounds[i + 1], span, clipFrom, clipTo);
    cell = span.end;
    if (run.text.empty()) continue;
    run.x = MarginWidth() + (span.first - firstColumn_) * CharWidth();
    run.cells = span.last - span.first;
    run.selected = showSelection && selection.Contains({bounds[i], line});
    run.colourIndex = run.selected ? kSelectionTextIndex : tokenClass;
    run.colour = GetColor(run.colourIndex);
    run.background = run.selected
                         ? GetColor(kSelectionBackgroundIndex)
                         : GetColor(protectedLine ? kProtectedIndex : kLineBackgroundIndex);
    row.runs.push_back(std::move(run));
  }
}

void TextViewCore::AddLineRuns(DisplayRow& row, std::int32_t line) {
  const std::int32_t length = GetLineLength(line);
  runs_.clear();
  if (IsColoringEnabled()) {
    const std::uint32_t before = GetLineStartState(line - 1);
    const std::uint32_t after = scanner_->ScanLine(before, GetLineText(line), &runs_);
    if (line < static_cast<std::int32_t>(states_.size())) {
      states_[line] = after;
      if (firstUnknownState_ == line) ++firstUnknownState_;
    }
  }
  int cell = 0;
  if (runs_.empty()) {
    AddPart(row, line, 0, length, kPlainClass, cell);
    return;
  }
  AddPart(row, line, 0, runs_.front().start, kPlainClass, cell);
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const std::int32_t end = i + 1 < runs_.size() ? runs_[i + 1].start : length;
    AddPart(row, line, runs_[i].start, end, runs_[i].tokenClass, cell);
  }
}

DisplayRow TextViewCore::PaintRow(int rowIndex) {
  DisplayRow row;
  row.row = rowIndex;
  row.top = rowIndex * LineHeight();
  row.height = LineHeight();
  const std::int32_t line = firstLine_ + rowIndex;
  row.line = line < GetLineCount() ? line : -1;
  const int right = std::max(surface_.GetClientSize().width, MarginWidth());
  const int margin = MarginWidth();
  row.fills.push_back({0, margin, margin_ ? kMarginIndex : kLineBackgroundIndex,
                       GetColor(margin_ ? kMarginIndex : kLineBackgroundIndex)});
  if (margin_) AddMarginImages(row);
  if (row.line < 0) {
    row.fills.push_back({margin, right - margin, kWindowIndex, GetColor(kWindowIndex)});
    return row;
  }
  const bool protectedLine = (GetLineFlags(line) & kProtected) != 0;
  const int background = protectedLine ? kProtectedIndex : kLineBackgroundIndex;
  // The background of the whole text area first; the runs carry their own.
  row.fills.push_back({margin, right - margin, background, GetColor(background)});
  if (GetLineLength(line) > 0) AddLineRuns(row, line);
  int x = margin + CharWidth() * (GetLineWidth(line) - firstColumn_);
  const TextRange selection = GetSelection();
  const bool breakSelected = (focus_ || keepSelection_) &&
                             selection.Contains({GetLineLength(line), line}) &&
                             line < selection.end.line;
  if (x < right) {
    if (breakSelected) {
      row.fills.push_back(
          {x, CharWidth(), kSelectionBackgroundIndex, GetColor(kSelectionBackgroundIndex)});
      x += CharWidth();
    }
    const int rest = protectedLine ? kProtectedIndex : kWindowIndex;
    if (x < right) row.fills.push_back({x, right - x, rest, GetColor(rest)});
  }
  return row;
}

void TextViewCore::Invalidate(std::int32_t line, std::int32_t lastLine) {
  if (lastLine >= 0 && lastLine < firstLine_) return;
  surface_.InvalidateRows(std::max(line - firstLine_, 0),
                          lastLine < 0 ? -1 : lastLine - firstLine_);
}

// --- Scrolling ---

void TextViewCore::UpdateScrollBars() {
  const int lines = GetLineCount();
  const int visible = VisibleLines();
  if (lines <= visible && firstLine_ != 0) {
    firstLine_ = 0;
    surface_.InvalidateAll();
    UpdateCaret();
  }
  surface_.SetScrollBar(ScrollBar::Vertical, {lines - 1, visible, firstLine_, lines > visible});
  const int widest = GetWidestLine();
  const int columns = VisibleColumns();
  if (widest <= columns && firstColumn_ != 0) {
    firstColumn_ = 0;
    surface_.InvalidateAll();
    UpdateCaret();
  }
  surface_.SetScrollBar(ScrollBar::Horizontal,
                        {std::max(widest - 1, 0), columns, firstColumn_, widest > columns});
}

void TextViewCore::ScrollToLine(std::int32_t line) {
  if (line == firstLine_) return;
  const std::int32_t old = firstLine_;
  firstLine_ = line;
  surface_.ScrollPixels(0, (old - line) * LineHeight(), false);
  surface_.SetScrollBar(ScrollBar::Vertical, {GetLineCount() - 1, VisibleLines(), firstLine_,
                                              GetLineCount() > VisibleLines()});
}

void TextViewCore::ScrollToColumn(std::int32_t column) {
  if (column == firstColumn_) return;
  const std::int32_t old = firstColumn_;
  firstColumn_ = column;
  surface_.ScrollPixels((old - column) * CharWidth(), 0, true);
  const int widest = GetWidestLine();
  surface_.SetScrollBar(ScrollBar::Horizontal, {std::max(widest - 1, 0), VisibleColumns(),
                                                firstColumn_, widest > VisibleColumns()});
}

namespace {

// The first line (or column) that a scroll bar's code asks for, of `extent` lines (or columns)
// with `page` of them in view; none for a code that does not scroll.
std::optional<std::int32_t> ScrollTarget(int code, int track, std::int32_t first, int page,
                                         std::int32_t extent) {
  std::int32_t target = first;
  switch (code) {
    case kLineUpCode:
      --target;
      break;
    case kLineDownCode:
      ++target;
      break;
    case kPageUpCode:
      target -= page - 1;
      break;
    case kPageDownCode:
      target += page - 1;
      break;
    case kTopCode:
      target = 0;
      break;
    case kBottomCode:
      target = extent - page + 1;
      break;
    case kThumbPosition:
    case kThumbTrack:
      target = track;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(target, 0, std::max(extent - 1, 0));
}

}  // namespace

void TextViewCore::OnVerticalScroll(int code, int track) {
  const int page = VisibleLines();
  const auto line = ScrollTarget(code, track, firstLine_, page, GetLineCount());
  if (!line) return;
  ScrollToLine(*line);
  SyncPanes(true);
  UpdateCaret();
}

void TextViewCore::OnHorizontalScroll(int code, int track) {
  const int page = VisibleColumns();
  const auto column = ScrollTarget(code, track, firstColumn_, page, GetWidestLine());
  if (!column) return;
  ScrollToColumn(*column);
  SyncPanes(false);
  UpdateCaret();
}

void TextViewCore::OnWheel(int delta) {
  ScrollToLine(std::clamp(firstLine_ - delta / kWheelUnitsPerLine, 0, GetLineCount() - 1));
  SyncPanes(true);
  UpdateCaret();
}

void TextViewCore::EnsureVisible(TextPos position) {
  const int visible = VisibleLines();
  std::int32_t line = firstLine_;
  if (position.line >= firstLine_ + visible) line = position.line - visible + 1;
  if (position.line < firstLine_) line = position.line;
  line = std::clamp(line, 0, GetLineCount() - 1);
  if (line != firstLine_) {
    ScrollToLine(line);
    SyncPanes(true);
  }
  const int cell = DisplayColumn(position);
  const int columns = VisibleColumns();
  std::int32_t column = firstColumn_;
  if (cell > firstColumn_ + columns) column = cell - columns;
  if (cell < firstColumn_) column = cell;
  column = std::clamp(column, 0, std::max(GetWidestLine(), 0));
  if (column != firstColumn_) {
    ScrollToColumn(column);
    UpdateCaret();
    SyncPanes(false);
  }
}

void TextViewCore::OnResize() {
  visibleLines_ = visibleColumns_ = -1;
  UpdateScrollBars();
}

void TextViewCore::SyncPanes(bool vertical) {
  if (panes_ != nullptr) panes_->Follow(*this, vertical);
}

void TextViewCore::FollowPane(const TextViewCore& other, bool vertical) {
  if (vertical && other.firstLine_ != firstLine_) ScrollToLine(other.firstLine_);
  if (!vertical && other.firstColumn_ != firstColumn_) ScrollToColumn(other.firstColumn_);
  UpdateCaret();
}

// --- Caret and selection ---

TextPos TextViewCore::ClampPosition(TextPos p) const {
  p.line = std::clamp(p.line, 0, GetLineCount() - 1);
  p.column = std::clamp(p.column, 0, GetLineLength(p.line));
  return p;
}

void TextViewCore::PlaceCaret(TextPos position) {
  caret_ = ClampPosition(position);
  desiredColumn_ = DisplayColumn(position);
  UpdateCaret();
}

TextRange TextViewCore::GetSelection() const {
  return anchor_ <= active_ ? TextRange{anchor_, active_} : TextRange{active_, anchor_};
}

void TextViewCore::SetSelection(TextPos anchor, TextPos active) {
  anchor = ClampPosition(anchor);
  active = ClampPosition(active);
  if (IsTrailByte(active.line, active.column)) active.column = NextCharacter(active);
  const TextRange before = GetSelection();
  const TextRange after = anchor <= active ? TextRange{anchor, active} : TextRange{active, anchor};
  if (before != after) {
    // Repaint the lines whose highlighting changes: those between the old and the new ends.
    const std::int32_t first = std::min(before.IsEmpty() ? after.start.line : before.start.line,
                                        after.IsEmpty() ? before.start.line : after.start.line);
    const std::int32_t last = std::max(before.end.line, after.end.line);
    if (!before.IsEmpty() || !after.IsEmpty()) Invalidate(first, last);
  }
  anchor_ = anchor;
  active_ = active;
}

void TextViewCore::UpdateCaret() {
  CaretShape shape;
  if (focus_ && !caretHidden_ && DisplayColumn(caret_) >= firstColumn_) {
    TextPos at = caret_;
    if (IsTrailByte(at.line, at.column)) at.column = NextCharacter(at);
    const Point point = PositionToPoint(at);
    shape = {true, point.x, point.y, 2, LineHeight(), false};
  }
  surface_.SetCaret(shape);
}

void TextViewCore::HideCaretTemporarily() {
  caretHidden_ = true;
  UpdateCaret();
}

void TextViewCore::ShowCaretAgain() {
  caretHidden_ = false;
  UpdateCaret();
}

bool TextViewCore::IsWordByte(std::int32_t line, std::int32_t column) const {
  const std::string_view text = GetLineText(line);
  return column >= 0 && column < static_cast<std::int32_t>(text.size()) &&
         IsWordChar(static_cast<unsigned char>(text[column]));
}

TextPos TextViewCore::GetWordStart(TextPos p) const {
  while (p.column > 0 && IsWordByte(p.line, p.column - 1)) --p.column;
  return p;
}

TextPos TextViewCore::GetWordEnd(TextPos p) const {
  while (IsWordByte(p.line, p.column)) ++p.column;
  return p;
}

std::int32_t TextViewCore::NextCharacter(TextPos p) const {
  const std::int32_t length = GetLineLength(p.line);
  std::int32_t column = std::min(p.column + 1, length);
  while (column < length && IsTrailByte(p.line, column)) ++column;
  return column;
}

std::int32_t TextViewCore::PreviousCharacter(TextPos p) const {
  std::int32_t column = std::max(p.column - 1, 0);
  while (column > 0 && IsTrailByte(p.line, column)) --column;
  return column;
}

void TextViewCore::SelectAll() {
  const TextPos end{GetLineLength(GetLineCount() - 1), GetLineCount() - 1};
  caret_ = end;
  extensionAnchor_ = {};
  SetSelection({}, end);
  UpdateCaret();
}

void TextViewCore::MoveCaretTo(TextPos position) {
  position = ClampPosition(position);
  PlaceCaret(position);
  extensionAnchor_ = position;
  SetSelection(position, position);
  EnsureVisible(position);
}

void TextViewCore::FinishMove(bool extend, bool keepDesired) {
  if (!keepDesired) desiredColumn_ = DisplayColumn(caret_);
  EnsureVisible(caret_);
  UpdateCaret();
  if (!extend) extensionAnchor_ = caret_;
  SetSelection(extensionAnchor_, caret_);
}

void TextViewCore::MoveCharLeft(bool extend) {
  if (HasSelection() && !extend) {
    caret_ = GetSelection().start;
  } else if (caret_.column > 0) {
    caret_.column = PreviousCharacter(caret_);
  } else if (caret_.line > 0) {
    --caret_.line;
    caret_.column = GetLineLength(caret_.line);
  }
  FinishMove(extend, false);
}

void TextViewCore::MoveCharRight(bool extend) {
  if (HasSelection() && !extend) {
    caret_ = GetSelection().end;
  } else if (caret_.column >= GetLineLength(caret_.line) && caret_.line < GetLineCount() - 1) {
    caret_ = {0, caret_.line + 1};
  } else {
    caret_.column = NextCharacter(caret_);
  }
  FinishMove(extend, false);
}

void TextViewCore::MoveWordLeft(bool extend) {
  if (HasSelection() && !extend) {
    MoveCharLeft(false);
    return;
  }
  TextPos p = caret_;
  if (p.column == 0) {
    if (p.line == 0) return;
    p = {GetLineLength(p.line - 1), p.line - 1};
  }
  const std::string_view text = GetLineText(p.line);
  while (p.column > 0 && IsBlank(text[p.column - 1])) --p.column;
  if (p.column > 0 && IsWordByte(p.line, p.column - 1)) {
    p = GetWordStart(p);
  } else {
    while (p.column > 0 && !IsWordByte(p.line, p.column - 1) && !IsBlank(text[p.column - 1])) {
      --p.column;
    }
  }
  caret_ = p;
  FinishMove(extend, false);
}

void TextViewCore::MoveWordRight(bool extend) {
  if (HasSelection() && !extend) {
    MoveCharRight(false);
    return;
  }
  TextPos p = caret_;
  if (p.column >= GetLineLength(p.line)) {
    if (p.line >= GetLineCount() - 1) return;
    p = {0, p.line + 1};
    if (GetLineLength(p.line) == 0) {
      if (p.line < GetLineCount() - 1) p = {0, p.line + 1};
      caret_ = p;
      FinishMove(extend, false);
      return;
    }
  }
  const std::string_view text = GetLineText(p.line);
  const auto length = static_cast<std::int32_t>(text.size());
  if (IsWordByte(p.line, p.column)) {
    p = GetWordEnd(p);
  } else {
    while (p.column < length && !IsWordByte(p.line, p.column) && !IsBlank(text[p.column])) {
      ++p.column;
    }
  }
  while (p.column < length && IsBlank(text[p.column])) ++p.column;
  caret_ = p;
  FinishMove(extend, false);
}

void TextViewCore::MoveLine(bool down, bool extend) {
  if (HasSelection() && !extend) caret_ = down ? GetSelection().end : GetSelection().start;
  const bool atEdge = down ? caret_.line >= GetLineCount() - 1 : caret_.line == 0;
  if (!atEdge) {
    if (desiredColumn_ < 0) desiredColumn_ = DisplayColumn(caret_);
    caret_.line += down ? 1 : -1;
    caret_.column =
        std::min(ByteColumnForDisplay(caret_.line, desiredColumn_), GetLineLength(caret_.line));
    while (caret_.column > 0 && IsTrailByte(caret_.line, caret_.column)) --caret_.column;
  }
  FinishMove(extend, true);
}

void TextViewCore::MovePage(bool down, bool extend) {
  const int visible = VisibleLines();
  const std::int32_t top = down ? std::min(firstLine_ + visible - 1, GetLineCount() - 1)
                                : std::max(0, firstLine_ - visible + 1);
  if (top != firstLine_) {
    ScrollToLine(top);
    SyncPanes(true);
  }
  const std::int32_t step = std::max(visible - 1, 0);
  caret_.line =
      down ? std::min(caret_.line + step, GetLineCount() - 1) : std::max(caret_.line - step, 0);
  caret_.column = std::min(caret_.column, GetLineLength(caret_.line));
  while (caret_.column > 0 && IsTrailByte(caret_.line, caret_.column)) --caret_.column;
  FinishMove(extend, false);
}

void TextViewCore::MoveLineStart(bool extend) {
  const std::string_view text = GetLineText(caret_.line);
  std::int32_t first = 0;
  while (first < static_cast<std::int32_t>(text.size()) && IsBlank(text[first])) ++first;
  const bool blank = first == static_cast<std::int32_t>(text.size());
  caret_.column = blank || caret_.column == first ? 0 : first;
  FinishMove(extend, false);
}

bool TextViewCore::Navigate(int id) {
  const bool extend = (id & 1) != 0;
  switch (id & ~1) {
    case kCharLeft:
      MoveCharLeft(extend);
      return true;
    case kCharRight:
      MoveCharRight(extend);
      return true;
    case kWordLeft:
      MoveWordLeft(extend);
      return true;
    case kWordRight:
      MoveWordRight(extend);
      return true;
    case kLineUp:
      MoveLine(false, extend);
      return true;
    case kLineDown:
      MoveLine(true, extend);
      return true;
    case kPageUp:
      MovePage(false, extend);
      return true;
    case kPageDown:
      MovePage(true, extend);
      return true;
    case kLineEndCommand:
      caret_.column = GetLineLength(caret_.line);
      FinishMove(extend, false);
      return true;
    case kLineStart:
      MoveLineStart(extend);
      return true;
    case kTextStart:
      caret_ = {};
      FinishMove(extend, false);
      return true;
    case kTextEnd:
      caret_ = {GetLineLength(GetLineCount() - 1), GetLineCount() - 1};
      FinishMove(extend, false);
      return true;
    default:
      return false;
  }
}

bool TextViewCore::OnCommand(int id) {
  if (id >= kCharLeft && id <= kTextEnd + 1 && id != kScrollLineUp && id != kScrollLineDown) {
    return Navigate(id);
  }
  switch (id) {
    case kScrollLineUp:
      if (firstLine_ > 0) ScrollToLine(firstLine_ - 1);
      SyncPanes(true);
      UpdateCaret();
      return true;
    case kScrollLineDown:
      if (firstLine_ < GetLineCount() - 1) ScrollToLine(firstLine_ + 1);
      SyncPanes(true);
      UpdateCaret();
      return true;
    case kNextLineStart:
      caret_ = {0, std::min(caret_.line + 1, GetLineCount() - 1)};
      FinishMove(false, false);
      return true;
    case kCopy:
      if (HasSelection() && buffer_ != nullptr) {
        const TextRange range = GetSelection();
        PutTextOnClipboard(buffer_->GetText(range.start, range.end));
      }
      return true;
    case kSelectAll:
      SelectAll();
      return true;
    case kFindSelectedDown:
    case kFindSelectedUp:
      find_->QuickFind(id == kFindSelectedUp);
      return true;
    case kRepeatFind:
    case kRepeatFindOtherWay:
      find_->RepeatFind(id == kRepeatFindOtherWay);
      return true;
    default:
      return BookmarkCommand(id);
  }
}

bool TextViewCore::IsCommandEnabled(int id) const {
  switch (id) {
    case kCopy:
      return HasSelection();
    case kNextUnnamedBookmark:
    case kPreviousUnnamedBookmark:
    case kClearUnnamedBookmarks:
      return anyUnnamedBookmark_;
    case kLineEndIndicator:
      return buffer_ != nullptr;
    case kRepeatFind:
    case kRepeatFindOtherWay:
      return find_->IsSetUp();
    default:
      return true;
  }
}

std::string TextViewCore::PositionIndicatorText() const {
  const std::string_view text = GetLineText(caret_.line);
  const auto before = text.substr(0, std::min<std::size_t>(caret_.column, text.size()));
  const auto tabs = static_cast<int>(std::count(before.begin(), before.end(), '\t'));
  // Characters, not bytes, so that the column counts what the user sees.
  int characters = 0;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(before.size()); ++i) {
    if (!IsTrailByte(caret_.line, i)) ++characters;
  }
  return fmt::format("Ln {}, Col {}", caret_.line + 1, characters + 1 + (tabSize_ - 1) * tabs);
}

std::string TextViewCore::LineEndIndicatorText() const {
  if (buffer_ == nullptr) return {};
  switch (buffer_->GetLineEndKind()) {
    case LineEnd::LfCr:
      return "LF CR";
    case LineEnd::Lf:
      return "LF";
    case LineEnd::CrLf:
      break;
  }
  return "CR LF";
}

// --- Mouse ---

void TextViewCore::SelectLinesTo(std::int32_t line) {
  const std::int32_t anchorLine = extensionAnchor_.line;
  const auto lineAfter = [this](std::int32_t l) {
    return l + 1 < GetLineCount() ? TextPos{0, l + 1} : TextPos{GetLineLength(l), l};
  };
  if (line >= anchorLine) {
    caret_ = lineAfter(line);
    SetSelection({0, anchorLine}, caret_);
  } else {
    caret_ = {0, line};
    SetSelection(lineAfter(anchorLine), caret_);
  }
}

void TextViewCore::SelectWithMode(TextPos position) {
  caret_ = position;
  if (wordMode_) {
    const TextPos earlier = std::min(extensionAnchor_, caret_);
    const TextPos later = std::max(extensionAnchor_, caret_);
    caret_ = GetWordEnd(later);
    SetSelection(GetWordStart(earlier), caret_);
  } else {
    SetSelection(extensionAnchor_, caret_);
  }
}

void TextViewCore::StartMouseSelecting() {
  UpdateCaret();
  EnsureVisible(caret_);
  surface_.SetCapture(true);
  surface_.StartTimer(kAutoScrollTimer, kAutoScrollPeriodMs);
  mouseSelecting_ = true;
}

void TextViewCore::EndMouseSelecting() {
  surface_.SetCapture(false);
  surface_.StopTimer(kAutoScrollTimer);
  mouseSelecting_ = false;
}

void TextViewCore::OnLeftButtonDown(Point point, KeyState keys) {
  mouseDown_ = true;
  if (point.x < MarginWidth()) {
    if (keys.control) {
      SelectAll();
      return;
    }
    const TextPos at = PointToPosition(point, false);
    if (!keys.shift) extensionAnchor_ = {0, at.line};
    lineMode_ = true;
    wordMode_ = false;
    // From the end of the anchor's line, with its break, back to the start of the clicked line.
    const std::int32_t anchorLine = extensionAnchor_.line;
    const TextPos afterAnchor = anchorLine + 1 < GetLineCount()
                                    ? TextPos{0, anchorLine + 1}
                                    : TextPos{GetLineLength(anchorLine), anchorLine};
    caret_ = {0, at.line};
    SetSelection(afterAnchor, caret_);
    desiredColumn_ = DisplayColumn(caret_);
    StartMouseSelecting();
    return;
  }
  const TextPos under = PointToPosition(point, false);
  const TextRange selection = GetSelection();
  if (HasSelection() && selection.Contains(under) && buffer_ != nullptr &&
      !buffer_->IsRangeProtected(selection.start.line, selection.end.line)) {
    dragPending_ = true;
    return;
  }
  const TextPos at = PointToPosition(point, true);
  caret_ = at;
  desiredColumn_ = DisplayColumn(at);
  if (!keys.shift) extensionAnchor_ = at;
  wordMode_ = keys.control;
  lineMode_ = false;
  SelectWithMode(at);
  StartMouseSelecting();
}

void TextViewCore::OnMouseMove(Point point) {
  if (dragPending_) {
    dragPending_ = false;
    if (buffer_ == nullptr || !HasSelection()) return;
    const TextRange range = GetSelection();
    buffer_->BeginUndoGroup(false);
    buffer_->BeginDrag(range);
    dragging_ = true;
    const DropEffect effect = OfferDrag(buffer_->GetText(range.start, range.end));
    if (effect != DropEffect::None) OnDragDone(effect);
    dragging_ = false;
    buffer_->EndDrag();
    mouseDown_ = false;
    buffer_->EndUndoGroup(this);
    return;
  }
  if (!mouseSelecting_) return;
  const TextPos at = PointToPosition(point, true);
  if (lineMode_) {
    if (point.x < MarginWidth()) {
      SelectLinesTo(at.line);
      UpdateCaret();
      return;
    }
    lineMode_ = wordMode_ = false;
    surface_.SetCursor(CursorShape::Beam);
  }
  SelectWithMode(at);
  UpdateCaret();
}

DropEffect TextViewCore::OfferDrag(std::string_view text) {
  return surface_.RunDrag(ToOutsideText(text), false);
}

void TextViewCore::OnLeftButtonUp(Point point) {
  mouseDown_ = false;
  if (mouseSelecting_) {
    OnMouseMove(point);
    EnsureVisible(caret_);
    EndMouseSelecting();
    desiredColumn_ = DisplayColumn(caret_);
    return;
  }
  if (dragPending_) {
    dragPending_ = false;
    MoveCaretTo(PointToPosition(point, true));
  }
}

void TextViewCore::OnDoubleClick(Point point) {
  if (mouseSelecting_) return;
  mouseDown_ = true;
  const TextPos at = PointToPosition(point, false);
  const TextPos start = GetWordStart(at);
  caret_ = GetWordEnd(at);
  extensionAnchor_ = start;
  SetSelection(start, caret_);
  wordMode_ = true;
  lineMode_ = false;
  StartMouseSelecting();
}

void TextViewCore::OnRightButtonDown(Point point) {
  const TextPos at = PointToPosition(point, true);
  if (!GetSelection().Contains(at)) MoveCaretTo(at);
}

void TextViewCore::OnTimer(int id) {
  if (id != kAutoScrollTimer || !mouseSelecting_) return;
  const Point pointer = surface_.GetPointer();
  const ClientSize client = surface_.GetClientSize();
  std::int32_t line = firstLine_;
  std::int32_t column = firstColumn_;
  if (pointer.y < 0) line -= pointer.y >= -LineHeight() ? 1 : 3;
  if (pointer.y >= client.height) line += pointer.y < client.height + LineHeight() ? 1 : 3;
  if (pointer.x < 0) --column;
  if (pointer.x >= client.width) ++column;
  line = std::clamp(line, 0, GetLineCount() - 1);
  column = std::clamp(column, 0, std::max(GetWidestLine() - 1, 0));
  if (line == firstLine_ && column == firstColumn_) return;
  if (line != firstLine_) {
    ScrollToLine(line);
    SyncPanes(true);
  }
  if (column != firstColumn_) {
    ScrollToColumn(column);
    SyncPanes(false);
  }
  caret_ = PointToPosition(pointer, true);
  SetSelection(extensionAnchor_, caret_);
  UpdateCaret();
}

void TextViewCore::OnFocus(bool gained) {
  focus_ = gained;
  const TextRange selection = GetSelection();
  if (!selection.IsEmpty()) Invalidate(selection.start.line, selection.end.line);
  UpdateCaret();
  if (!gained && mouseSelecting_) EndMouseSelecting();
}

CursorShape TextViewCore::CursorAt(Point point) {
  if (point.x < MarginWidth()) return CursorShape::Margin;
  if (GetSelection().Contains(PointToPosition(point, false))) return CursorShape::Arrow;
  return CursorShape::Beam;
}

std::string TextViewCore::ToOutsideText(std::string_view bytes) const {
  if (buffer_ == nullptr || buffer_->IsUtf8()) return ToOutsideBreaks(bytes);
  std::u32string characters;
  characters.reserve(bytes.size());
  while (!bytes.empty()) characters += platform::TakeCharacter(bytes, platform::kSystemCodePage);
  return ToOutsideBreaks(platform::ToUtf8(characters));
}

std::optional<std::string> TextViewCore::FromOutsideText(std::string_view text) const {
  std::string bytes = FromOutsideBreaks(text);
  if (buffer_ == nullptr || buffer_->IsUtf8()) return bytes;
  return platform::FromUtf8(bytes, platform::kSystemCodePage);
}

bool TextViewCore::PutTextOnClipboard(std::string_view text) {
  if (text.empty()) return false;
  return surface_.PutClipboardText(ToOutsideText(text));
}

std::optional<std::string> TextViewCore::GetClipboardText() {
  const std::optional<std::string> text = surface_.GetClipboardText();
  if (!text) return std::nullopt;
  std::optional<std::string> bytes = FromOutsideText(*text);
  if (!bytes) surface_.Beep();  // The text's code page lacks a character of it.
  return bytes;
}

// --- Markers and bookmarks ---

void TextViewCore::GoToLineStart(std::int32_t line) { MoveCaretTo({0, line}); }

bool TextViewCore::BookmarkCommand(int id) {
  if (id >= kToggleBookmark0 && id < kToggleBookmark0 + kBookmarkCount) {
    if (buffer_ == nullptr) return true;
    const std::uint32_t mask = BookmarkMask(id - kToggleBookmark0);
    const bool set = (buffer_->GetLineFlags(caret_.line) & mask) == 0;
    buffer_->SetLineFlag(caret_.line, mask, set, true);
    return true;
  }
  if (id >= kGoToBookmark0 && id < kGoToBookmark0 + kBookmarkCount) {
    if (buffer_ == nullptr) return true;
    const std::int32_t line = buffer_->FindLineWithFlag(BookmarkMask(id - kGoToBookmark0));
    if (line >= 0) GoToLineStart(line);
    return true;
  }
  if (buffer_ == nullptr) return id >= kClearBookmarks && id <= kClearUnnamedBookmarks;
  const std::int32_t last = buffer_->GetLineCount() - 1;
  const bool onLine = (buffer_->GetLineFlags(caret_.line) & kUnnamedBookmark) != 0;
  switch (id) {
    case kClearBookmarks:
      for (int n = 0; n < kBookmarkCount; ++n)
        buffer_->SetLineFlag(-1, BookmarkMask(n), false, true);
      return true;
    case kToggleUnnamedBookmark:
      buffer_->SetLineFlag(caret_.line, kUnnamedBookmark, !onLine, false);
      anyUnnamedBookmark_ = buffer_->FindLineWithFlag(kUnnamedBookmark) >= 0;
      return true;
    case kNextUnnamedBookmark: {
      std::int32_t line = buffer_->FindNextBookmark(onLine ? caret_.line + 1 : caret_.line);
      if (onLine && caret_.line == last) line = -1;
      if (line < 0) line = buffer_->FindNextBookmark(0);
      if (line >= 0) GoToLineStart(line);
      return true;
    }
    case kPreviousUnnamedBookmark: {
      std::int32_t line =
          onLine && caret_.line == 0
              ? -1
              : buffer_->FindPreviousBookmark(onLine ? caret_.line - 1 : caret_.line);
      if (line < 0) line = buffer_->FindPreviousBookmark(last);
      if (line >= 0) GoToLineStart(line);
      return true;
    }
    case kClearUnnamedBookmarks:
      for (std::int32_t line = 0; line <= last; ++line) {
        if ((buffer_->GetLineFlags(line) & kUnnamedBookmark) != 0) {
          buffer_->SetLineFlag(line, kUnnamedBookmark, false, false);
        }
      }
      anyUnnamedBookmark_ = false;
      return true;
    default:
      return false;
  }
}

void TextViewCore::ToggleBreakpoint() {
  if (buffer_ == nullptr) return;
  const std::int32_t line = caret_.line;
  if ((buffer_->GetLineFlags(line) & kSecondMark) != 0) {
    buffer_->SetLineFlag(line, kSecondMark, false, false);
  }
  const bool set = (buffer_->GetLineFlags(line) & kBreakpoint) == 0;
  buffer_->SetLineFlag(line, kBreakpoint, set, false);
  if (set) SetCheckNeeded(true);
  SetHasBreakpoints(buffer_->FindLineWithFlag(kBreakpoint) >= 0);
}

void TextViewCore::ToggleSecondMark() {
  if (buffer_ == nullptr) return;
  const std::int32_t line = caret_.line;
  if ((buffer_->GetLineFlags(line) & kBreakpoint) != 0) {
    buffer_->SetLineFlag(line, kBreakpoint, false, false);
  }
  const bool set = (buffer_->GetLineFlags(line) & kSecondMark) == 0;
  buffer_->SetLineFlag(line, kSecondMark, set, false);
}

void TextViewCore::ClearBreakpoints() {
  SetHasBreakpoints(false);
  if (buffer_ != nullptr) buffer_->SetFlagOnAllLines(kBreakpoint, false, true);
}

void TextViewCore::ClearMarker(std::uint32_t mask) {
  if (buffer_ != nullptr) buffer_->SetLineFlag(-1, mask, false, true);
}

void TextViewCore::MarkLineAndGoTo(std::int32_t line, std::uint32_t mask) {
  if (buffer_ == nullptr || line < 0 || line >= buffer_->GetLineCount()) return;
  if ((buffer_->GetLineFlags(line) & mask) == 0) buffer_->SetLineFlag(line, mask, true, true);
  const int visible = VisibleLines();
  if (line < firstLine_ || line >= firstLine_ + visible) {
    const std::int32_t top = line - visible / 2;
    ScrollToLine(top < 1 ? 0 : top);
    SyncPanes(true);
  }
  GoToPosition(0, line);
}

void TextViewCore::GoToPosition(std::int32_t column, std::int32_t line) {
  if (line < 0) return;
  MoveCaretTo({std::clamp(column, 0, GetLineLength(line)), std::min(line, GetLineCount() - 1)});
}

// --- Buffer changes ---

int TextViewCore::OnBufferChanged(BufferView*, const EditHint* hint, int code, int line) {
  if ((code & kHintReset) != 0) {
    ResetView();
    UpdateScrollBars();
    surface_.InvalidateAll();
    return 0;
  }
  if ((code & (kHintWidths | kHintLineCount)) != 0) FollowStates(code, line);
  if ((code & kHintWidths) != 0) FollowWidths(hint, code, line);
  Invalidate(line, -1);
  if (hint != nullptr) {
    caret_ = hint->AdjustPosition(caret_);
    anchor_ = hint->AdjustPosition(anchor_);
    active_ = hint->AdjustPosition(active_);
    extensionAnchor_ = hint->AdjustPosition(extensionAnchor_);
    firstLine_ = std::min(hint->AdjustPosition({0, firstLine_}).line, GetLineCount() - 1);
    UpdateCaret();
  }
  if ((code & kHintLineCount) != 0) {
    const int lines = GetLineCount();
    if (lines <= VisibleLines() && firstLine_ != 0) {
      firstLine_ = 0;
      surface_.InvalidateAll();
      UpdateCaret();
    }
    surface_.SetScrollBar(ScrollBar::Vertical,
                          {lines - 1, VisibleLines(), firstLine_, lines > VisibleLines()});
  }
  if ((code & kHintWidths) != 0 && widthsKnown_) {
    const int widest = widest_;
    surface_.SetScrollBar(ScrollBar::Horizontal, {std::max(widest - 1, 0), VisibleColumns(),
                                                  firstColumn_, widest > VisibleColumns()});
  }
  return 0;
}

}  // namespace kavolt::editor
