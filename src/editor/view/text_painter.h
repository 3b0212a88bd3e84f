// The painter of a text view: the display list of the rows in sight, from the lines, their
// layout, their colouring states and what the view shows of its caret and selection. It only
// reads; the view brings the layout and the colouring states up to date before it paints.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/syntax/scanner.h"
#include "editor/text/text_pos.h"
#include "editor/view/display_list.h"
#include "editor/view/line_states.h"
#include "editor/view/text_layout.h"
#include "editor/view/view_lines.h"

namespace kavolt::editor {

inline constexpr int kColourCount = 22;
inline constexpr int kOptionColourCount = 10;

// The ten colours that the options set, in the order the options hold them.
enum class OptionColour { Text, Keyword, Comment, String, Number, A, B, C, D, E };

// The colour table of a view: the fixed colours, the ten that the options set, and white
// backgrounds on paper.
class ViewPalette {
 public:
  ViewPalette();
  // Answers whether the colour changed.
  bool Set(OptionColour which, std::uint32_t colour);
  std::uint32_t Get(OptionColour which) const { return options_[static_cast<int>(which)]; }
  void SetPrinting(bool on) { printing_ = on; }
  bool IsPrinting() const { return printing_; }
  std::uint32_t Colour(int index) const;

 private:
  std::uint32_t options_[kOptionColourCount];
  bool printing_ = false;
};

// What the view shows as it stands.
struct PaintState {
  ScrollOrigin origin;
  TextRange selection;
  bool showSelection = false;  // the view has the focus or keeps its selection
  bool showWhitespace = false;
  const Scanner* scanner = nullptr;  // none while the view does not colour
  int clientWidth = 0;
};

class TextPainter {
 public:
  static constexpr int kMarkerImageSize = 16;

  TextPainter(const ViewLines& lines, const TextLayout& layout, const LineStates& states,
              const ViewPalette& palette, const PaintState& state)
      : lines_(lines), layout_(layout), states_(states), palette_(palette), state_(state) {}

  DisplayList Paint(int firstRow, int lastRow) const;
  DisplayRow PaintRow(int row) const;

 private:
  DisplayRow PaintRow(int row, std::vector<Run>& runs) const;
  void AddMarginImages(DisplayRow& row) const;
  void AddLineRuns(DisplayRow& row, std::int32_t line, std::vector<Run>& runs) const;
  void AddPart(DisplayRow& row, std::int32_t line, std::int32_t from, std::int32_t to,
               int tokenClass, int& cell) const;

  const ViewLines& lines_;
  const TextLayout& layout_;
  const LineStates& states_;
  const ViewPalette& palette_;
  PaintState state_;
};

}  // namespace kavolt::editor
