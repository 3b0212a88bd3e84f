// Where the characters of a view's lines lie: the cell and line size of the window's font, how
// many lines and columns are in sight, the display width of every line, and the conversions
// between byte columns, cells and pixels. A tab runs to the next tab stop, a character takes one
// cell and a wide one two, and the bytes that continue a character take none.
//
// The view tells the layout what a change made stale; what is unknown is measured when it is
// next asked for. A paint only reads: the view measures everything first (Measure and
// MeasureWidths), and the painter then takes Metrics and Widths as they stand.
#pragma once

#include <cstdint>
#include <string>

#include "editor/text/text_buffer.h"
#include "editor/view/line_widths.h"
#include "editor/view/surface.h"
#include "editor/view/view_lines.h"

namespace kavolt::editor {

// The first line and the first column in sight.
struct ScrollOrigin {
  std::int32_t line = 0;
  std::int32_t column = 0;
};

// Sizes in pixels and counts of whole lines and columns; -1 while unknown.
struct LayoutMetrics {
  int charWidth = -1;
  int lineHeight = -1;
  int visibleLines = -1;
  int visibleColumns = -1;
};

// The cells of a stretch of a line as ExpandCells kept them.
struct CellSpan {
  int first;  // the first kept cell
  int last;   // the cell after the last one kept
  int end;    // the cell after the stretch
};

class TextLayout {
 public:
  static constexpr int kMarginWidth = 20;
  static constexpr int kNoMarginWidth = 1;
  static constexpr int kDefaultTabSize = 4;
  // Wider tabs are refused: the display column of a long line of them would not fit 32 bits.
  static constexpr int kMaximumTabSize = 20;

  TextLayout(Surface& surface, const ViewLines& lines) : surface_(surface), lines_(lines) {}

  // Settings. SetTabSize answers whether the size changed, and refuses one out of range.
  bool SetTabSize(int size);
  int TabSize() const { return tabSize_; }
  void SetMargin(bool on);
  bool HasMargin() const { return margin_; }
  int MarginWidth() const { return margin_ ? kMarginWidth : kNoMarginWidth; }

  // What goes stale: everything of a new or reset text (the tab size returns to its default),
  // the cells of a new font, the counts in sight of a new client size, and the widths of lines.
  void Reset();
  void ForgetCells();
  void ForgetClient();
  void ForgetWidths() { widths_.Forget(); }
  // Keeps the widths of the lines that a change touched.
  void FollowChange(const EditHint* hint, int code, std::int32_t line);

  // Each measured on first use; Measure takes all of them.
  int CharWidth();
  int LineHeight();
  int VisibleLines();
  int VisibleColumns();
  const LayoutMetrics& Measure();
  const LineWidths& MeasureWidths();
  // As they stand, for a paint after Measure and MeasureWidths.
  const LayoutMetrics& Metrics() const { return metrics_; }
  const LineWidths& Widths() const { return widths_; }

  // Cells of a line.
  int DisplayColumn(TextPos position) const;
  // The cells of a whole line; of a line with more cells than `limit`, the limit, measured no
  // further than a line of `limit` cells.
  int LineWidth(std::int32_t line) const { return DisplayColumn({lines_.Length(line), line}); }
  int LineWidthUpTo(std::int32_t line, int limit) const;
  // The byte column whose cell holds the target cell, never inside a character.
  std::int32_t ByteColumnAtCell(std::int32_t line, int target) const;
  // For vertical moves: the nearest boundary to the desired cell, a tab counting as far as its
  // middle.
  std::int32_t ByteColumnForDisplay(std::int32_t line, int target) const;
  // Expands the bytes from start to end, whose first cell is span.first, keeping only the
  // characters that reach into the cells from clipFrom to clipTo; fills span. A tab becomes
  // spaces, and with whitespace shown, a space and the first cell of a tab the whitespace mark.
  std::string ExpandCells(std::int32_t line, std::int32_t start, std::int32_t end, CellSpan& span,
                          bool showWhitespace, int clipFrom = 0, int clipTo = INT32_MAX) const;

  // Pixels of the window, with `origin` at the top left of the text area.
  TextPos PointToPosition(Point point, bool nearest, ScrollOrigin origin);
  Point PositionToPoint(TextPos position, ScrollOrigin origin);
  // The left edge of a cell, for a paint.
  int CellX(int cell, ScrollOrigin origin) const {
    return MarginWidth() + (cell - origin.column) * metrics_.charWidth;
  }

 private:
  void MeasureCells();
  LineWidths::Measure MeasureLine() const;

  Surface& surface_;
  const ViewLines& lines_;
  int tabSize_ = kDefaultTabSize;
  bool margin_ = true;
  LayoutMetrics metrics_;
  LineWidths widths_;
};

}  // namespace kavolt::editor
