#include <algorithm>

#include "editor/view/text_view_core.h"
#include "editor/view/view_colours.h"

namespace kavolt::editor {

using namespace view_colours;

namespace {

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

}  // namespace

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
  if (firstUnknownState_ <= line) {
    std::uint32_t state = firstUnknownState_ > 0 ? states_[firstUnknownState_ - 1] : 0;
    for (std::int32_t l = firstUnknownState_; l <= line; ++l) {
      state = scanner_->ScanLine(state, GetLineText(l), nullptr);
      states_[l] = state;
    }
    firstUnknownState_ = line + 1;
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

}  // namespace kavolt::editor
