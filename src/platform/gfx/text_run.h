// The strings of text records, decoded and placed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/dc_state.h"
#include "platform/gfx/font_library.h"

namespace kavolt::gfx {

// A string of a text record, decoded and placed. Its own space has logical units, x along the
// baseline and y upward.
struct TextRun {
  TextRun(const record::Text& text, const CExtState& state, const Font& realised);

  // The sum of the record's advances, or of the font's where the record has none.
  double Width() const;
  double AdvanceOf(std::size_t position) const;

  // Where the baseline starts, seen from the origin.
  Point AlignTextOrigin() const;

  // From the start of the baseline: the box from ascent to descent, and the underline and
  // strike-out bars that the font asks for.
  Rect Cell() const { return {{0, font.Ascent()}, {Width(), -font.Descent()}}; }
  std::vector<Rect> Bars() const;

  // The steps that take the space of the origin into logical space, the outermost first.
  std::array<Matrix, 3> Placement() const;

  // The new current position, if the text moves it.
  std::optional<Point> NextPosition() const;

  const CFontObject& request;
  Font font;
  std::u32string characters;
  std::vector<double> advances;  // one for each character, or none
  Point origin;
  std::uint32_t align;
  bool yAxisDown;
};

}  // namespace kavolt::gfx
