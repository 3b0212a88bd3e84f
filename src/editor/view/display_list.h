// What one row of a text view looks like, for the window to paint as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavolt::editor {

// A rectangle of one row filled with a colour; x and width in pixels from the left of the view.
struct Fill {
  int x = 0;
  int width = 0;
  std::int32_t colourIndex = 0;
  std::uint32_t colour = 0;  // 0x00BBGGRR
  friend bool operator==(const Fill&, const Fill&) = default;
};

// Text in one colour and font style, tabs already expanded; UTF-8, one character a cell.
struct TextRun {
  int x = 0;
  int cells = 0;
  std::string text;
  std::int32_t colourIndex = 0;
  std::uint32_t colour = 0;
  std::uint32_t background = 0;
  bool bold = false;
  bool italic = false;
  bool selected = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct DisplayRow {
  int row = 0;
  std::int32_t line = -1;  // -1 below the last line
  int top = 0;
  int height = 0;
  std::vector<Fill> fills;  // painted first
  std::vector<TextRun> runs;
  std::vector<int> marginImages;  // painted in this order, so that the last is on top
  int marginImageX = 2;
  int marginImageY = 0;
};

// The mark that shows a space or the first cell of a tab while whitespace is shown.
inline constexpr char32_t kWhitespaceMark = 0x16;

// What a cell shows for a character of a run. Fonts draw control characters as nothing or as a
// box, each its own way, so they show as their pictures (U+2400 onwards) instead, and the
// whitespace mark as a middle dot.
constexpr char32_t CellGlyph(char32_t character) {
  constexpr char32_t kControlPictures = 0x2400;
  constexpr char32_t kDeletePicture = 0x2421;
  constexpr char32_t kMiddleDot = 0xB7;
  if (character == kWhitespaceMark) return kMiddleDot;
  if (character < 0x20) return kControlPictures + character;
  return character == 0x7F ? kDeletePicture : character;
}

// Where the text is clipped: runs may start left of the text area when the view is scrolled.
struct DisplayList {
  int marginWidth = 0;
  std::vector<DisplayRow> rows;
};

}  // namespace kavolt::editor
