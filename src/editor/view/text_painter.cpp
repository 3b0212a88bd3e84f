#include "editor/view/text_painter.h"

#include <algorithm>
#include <iterator>

#include "editor/text/text_buffer.h"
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

// --- Colours ---

ViewPalette::ViewPalette() {
  std::copy(std::begin(kDefaultOptionColours), std::end(kDefaultOptionColours), options_);
}

bool ViewPalette::Set(OptionColour which, std::uint32_t colour) {
  std::uint32_t& slot = options_[static_cast<int>(which)];
  if (slot == colour) return false;
  slot = colour;
  return true;
}

std::uint32_t ViewPalette::Colour(int index) const {
  switch (index) {
    case kWindowIndex:
    case kLineBackgroundIndex:
      return printing_ ? kWhite : kWindowColour;
    case kTextIndex:
      return Get(OptionColour::Text);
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
  if (index >= 15 && index <= 20) return Get(OptionColour::String);
  if (index >= kKeywordClass && index <= kSectionClass) {
    return Get(kClassColours[index - kKeywordClass]);
  }
  return kBlack;
}

// --- Rows ---

DisplayList TextPainter::Paint(int firstRow, int lastRow) const {
  DisplayList list;
  list.marginWidth = layout_.MarginWidth();
  std::vector<Run> runs;  // reused for every painted line
  for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
    list.rows.push_back(PaintRow(row, runs));
  }
  return list;
}

DisplayRow TextPainter::PaintRow(int row) const {
  std::vector<Run> runs;
  return PaintRow(row, runs);
}

void TextPainter::AddMarginImages(DisplayRow& row) const {
  if (row.line < 0) return;
  const std::uint32_t flags = lines_.Flags(row.line);
  for (const MarkerImage& marker : kMarkerImages) {
    if ((flags & marker.mask) != 0) row.marginImages.push_back(marker.image);
  }
  // The table runs from the top image down; paint the lowest numbers last, on top.
  row.marginImageY = row.top + (row.height - kMarkerImageSize) / 2;
}

// One stretch of a run, split where the selection begins and ends on this line, and cut to the
// cells that the window shows. `cell` is the stretch's first cell and moves past it.
void TextPainter::AddPart(DisplayRow& row, std::int32_t line, std::int32_t from, std::int32_t to,
                          int tokenClass, int& cell) const {
  if (from >= to) return;
  const TextRange& selection = state_.selection;
  const bool showSelection = state_.showSelection;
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
  const bool protectedLine = (lines_.Flags(line) & kProtected) != 0;
  const int clipFrom = state_.origin.column;
  const int clipTo = state_.origin.column + layout_.Metrics().visibleColumns + 1;
  for (int i = 0; i + 1 < count; ++i) {
    if (cell >= clipTo) return;
    CellSpan span{cell, 0, 0};
    TextRun run;
    run.text = layout_.ExpandCells(line, bounds[i], bounds[i + 1], span, state_.showWhitespace,
                                   clipFrom, clipTo);
    cell = span.end;
    if (run.text.empty()) continue;
    run.x = layout_.CellX(span.first, state_.origin);
    run.cells = span.last - span.first;
    run.selected = showSelection && selection.Contains({bounds[i], line});
    run.colourIndex = run.selected ? kSelectionTextIndex : tokenClass;
    run.colour = palette_.Colour(run.colourIndex);
    run.background = run.selected
                         ? palette_.Colour(kSelectionBackgroundIndex)
                         : palette_.Colour(protectedLine ? kProtectedIndex : kLineBackgroundIndex);
    row.runs.push_back(std::move(run));
  }
}

void TextPainter::AddLineRuns(DisplayRow& row, std::int32_t line, std::vector<Run>& runs) const {
  const std::int32_t length = lines_.Length(line);
  runs.clear();
  if (state_.scanner != nullptr) {
    state_.scanner->ScanLine(states_.EndState(line - 1), lines_.Text(line), &runs);
  }
  int cell = 0;
  if (runs.empty()) {
    AddPart(row, line, 0, length, kPlainClass, cell);
    return;
  }
  AddPart(row, line, 0, runs.front().start, kPlainClass, cell);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::int32_t end = i + 1 < runs.size() ? runs[i + 1].start : length;
    AddPart(row, line, runs[i].start, end, runs[i].tokenClass, cell);
  }
}

DisplayRow TextPainter::PaintRow(int rowIndex, std::vector<Run>& runs) const {
  const LayoutMetrics& metrics = layout_.Metrics();
  DisplayRow row;
  row.row = rowIndex;
  row.top = rowIndex * metrics.lineHeight;
  row.height = metrics.lineHeight;
  const std::int32_t line = state_.origin.line + rowIndex;
  row.line = line < lines_.Count() ? line : -1;
  const int margin = layout_.MarginWidth();
  const int right = std::max(state_.clientWidth, margin);
  const int marginColour = layout_.HasMargin() ? kMarginIndex : kLineBackgroundIndex;
  row.fills.push_back({0, margin, marginColour, palette_.Colour(marginColour)});
  if (layout_.HasMargin()) AddMarginImages(row);
  if (row.line < 0) {
    row.fills.push_back({margin, right - margin, kWindowIndex, palette_.Colour(kWindowIndex)});
    return row;
  }
  const bool protectedLine = (lines_.Flags(line) & kProtected) != 0;
  const int background = protectedLine ? kProtectedIndex : kLineBackgroundIndex;
  // The background of the whole text area first; the runs carry their own.
  row.fills.push_back({margin, right - margin, background, palette_.Colour(background)});
  if (lines_.Length(line) > 0) AddLineRuns(row, line, runs);
  // The cells past the right edge need not be counted.
  const int rightCell = state_.origin.column + (right - margin) / metrics.charWidth + 1;
  int x = layout_.CellX(layout_.LineWidthUpTo(line, rightCell), state_.origin);
  const TextRange& selection = state_.selection;
  const bool breakSelected = state_.showSelection &&
                             selection.Contains({lines_.Length(line), line}) &&
                             line < selection.end.line;
  if (x < right) {
    if (breakSelected) {
      row.fills.push_back({x, metrics.charWidth, kSelectionBackgroundIndex,
                           palette_.Colour(kSelectionBackgroundIndex)});
      x += metrics.charWidth;
    }
    const int rest = protectedLine ? kProtectedIndex : kWindowIndex;
    if (x < right) row.fills.push_back({x, right - x, rest, palette_.Colour(rest)});
  }
  return row;
}

}  // namespace kavolt::editor
