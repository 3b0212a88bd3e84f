// What the items need of a surface to draw a cell, a list entry or a menu sample on. Its state
// (pen, brush, text and background colours) works as a device context's does: drawing operations
// use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "controls/export.h"

namespace kavolt::controls {

// Red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeRgb(int red, int green, int blue) {
  return static_cast<ColorRef>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
inline constexpr ColorRef kWhite = 0xFFFFFF;

struct Point {
  int x = 0;
  int y = 0;
};

// The right and bottom edges lie outside, as in the grid's cell rectangles.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class SystemColor {
  Window,
  ButtonText,
  Highlight,
  HighlightText,
  GrayText,
  InactiveBorder,
  Menu,
  MenuText
};

struct CanvasState {
  std::optional<ColorRef> pen;    // none: the null pen
  std::optional<ColorRef> brush;  // none: the hollow brush
  ColorRef textColor = 0;
  ColorRef backColor = kWhite;
};

struct ImageList;

class PROPCTRLS_API CellCanvas {
 public:
  virtual ~CellCanvas() = default;

  const CanvasState& State() const { return state_; }
  CanvasState SaveState() const { return state_; }
  void RestoreState(const CanvasState& state) { state_ = state; }
  void SetPen(std::optional<ColorRef> pen) { state_.pen = pen; }
  void SetBrush(std::optional<ColorRef> brush) { state_.brush = brush; }
  void SetTextColor(ColorRef color) { state_.textColor = color; }
  void SetBackColor(ColorRef color) { state_.backColor = color; }

  virtual ColorRef GetSystemColor(SystemColor color) const = 0;
  virtual void FillRect(const Rect& rect, ColorRef color) = 0;
  // The inside in the brush, the outline in the pen.
  virtual void Rectangle(const Rect& rect) = 0;
  // A one-pixel frame in the brush.
  virtual void FrameRect(const Rect& rect) = 0;
  virtual void Line(Point from, Point to) = 0;
  // In the text colour, on the background colour when opaque.
  virtual void TextOut(Point at, std::string_view text, bool opaque) = 0;
  // Single-line and centred vertically, left-aligned.
  virtual void TextInRect(const Rect& rect, std::string_view text) = 0;
  virtual void FocusRect(const Rect& rect) = 0;
  // Picture `index` of the list, `height` rows of it, white left transparent.
  virtual void DrawImage(const ImageList& images, int index, Point at, int width, int height) = 0;
  // Drawing stays inside the rectangle until the clip is popped.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;

 private:
  CanvasState state_;
};

}  // namespace kavolt::controls
