// How the view engine talks to the window that shows it. The engine decides everything; the
// window measures its font, paints the display list, and carries out these requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::editor {

struct CellSize {
  int width = 8;    // of one character cell, in pixels
  int height = 16;  // of one line
};

struct ClientSize {
  int width = 0;
  int height = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

enum class ScrollBar { Vertical, Horizontal };

struct ScrollBarState {
  int maximum = 0;  // the range is 0 to maximum
  int page = 0;
  int position = 0;
  bool enabled = false;
  friend bool operator==(const ScrollBarState&, const ScrollBarState&) = default;
};

// Scroll-bar codes as the window reports them.
enum ScrollCode {
  kLineUpCode,
  kLineDownCode,
  kPageUpCode,
  kPageDownCode,
  kThumbPosition,
  kThumbTrack,
  kTopCode,
  kBottomCode,
};

enum class CursorShape { Beam, Arrow, Margin };

enum class DropEffect { None, Copy, Move };

// The view's timers.
inline constexpr int kAutoScrollTimer = 1001;
inline constexpr int kAutoScrollPeriodMs = 100;
// A drop held near an edge of the view scrolls it at the same pace.
inline constexpr int kDragScrollTimer = 1002;

struct CaretShape {
  bool shown = false;
  int x = 0;
  int y = 0;
  int width = 2;
  int height = 0;
  bool grey = false;  // the caret that shows where a drop would go
  friend bool operator==(const CaretShape&, const CaretShape&) = default;
};

class Surface {
 public:
  virtual ~Surface() = default;

  virtual CellSize GetCellSize() = 0;
  virtual ClientSize GetClientSize() = 0;
  // Rows count from the top of the window; a last row of -1 means to the bottom.
  virtual void InvalidateRows(int firstRow, int lastRow) = 0;
  virtual void InvalidateAll() = 0;
  // Moves the pixels of the text area (or the whole client area) and repaints the uncovered band.
  virtual void ScrollPixels(int dx, int dy, bool textAreaOnly) = 0;
  virtual void SetCaret(const CaretShape& caret) = 0;
  virtual void SetScrollBar(ScrollBar bar, const ScrollBarState& state) = 0;
  virtual void Beep() = 0;
  // Says something in the status bar of the window, where the person looks while typing.
  virtual void ShowStatus(std::string_view text) = 0;
  // Text crossing the clipboard and drags is UTF-8; the view converts a text in the code page.
  virtual bool PutClipboardText(std::string_view text) = 0;
  virtual std::optional<std::string> GetClipboardText() = 0;
  virtual bool HasClipboardText() const = 0;
  virtual void StartTimer(int id, int periodMs) = 0;
  virtual void StopTimer(int id) = 0;
  virtual void SetCapture(bool on) = 0;
  virtual void SetCursor(CursorShape shape) = 0;
  virtual Point GetPointer() = 0;  // in client coordinates
  // Runs a drag of the text from this view and answers what the drop did.
  virtual DropEffect RunDrag(std::string_view text, bool allowMove) = 0;
};

}  // namespace kavolt::editor
