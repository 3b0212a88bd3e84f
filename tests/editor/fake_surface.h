// A window for the view engine with fixed cells, that records what it is asked to do.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/view/surface.h"

namespace kavolt::editor::test {

class FakeSurface : public Surface {
 public:
  static constexpr CellSize kCell{8, 16};

  CellSize GetCellSize() override { return kCell; }
  ClientSize GetClientSize() override { return client; }
  void InvalidateRows(int first, int last) override { invalidated.push_back({first, last}); }
  void InvalidateAll() override { ++fullRepaints; }
  void ScrollPixels(int dx, int dy, bool) override { scrolled.push_back({dx, dy}); }
  void SetCaret(const CaretShape& shape) override { caret = shape; }
  void SetScrollBar(ScrollBar bar, const ScrollBarState& state) override {
    (bar == ScrollBar::Vertical ? vertical : horizontal) = state;
  }
  void Beep() override { ++beeps; }
  void ShowStatus(std::string_view text) override { status = std::string(text); }
  bool PutClipboardText(std::string_view text) override {
    if (!clipboardWorks) return false;
    clipboard = std::string(text);
    return true;
  }
  std::optional<std::string> GetClipboardText() override { return clipboard; }
  bool HasClipboardText() const override { return clipboard.has_value(); }
  void StartTimer(int id, int) override { timers.push_back(id); }
  void StopTimer(int id) override { std::erase(timers, id); }
  void SetCapture(bool on) override { captured = on; }
  void SetCursor(CursorShape shape) override { cursor = shape; }
  Point GetPointer() override { return pointer; }
  DropEffect RunDrag(std::string_view text, bool allowMove) override {
    dragged = std::string(text);
    dragCouldMove = allowMove;
    return onDrag ? onDrag() : DropEffect::None;
  }

  ClientSize client{8 * 40 + 20, 16 * 10};  // 40 columns and 10 lines beside the margin
  std::vector<std::pair<int, int>> invalidated;
  std::vector<std::pair<int, int>> scrolled;
  int fullRepaints = 0;
  CaretShape caret;
  ScrollBarState vertical;
  ScrollBarState horizontal;
  int beeps = 0;
  std::string status;
  bool clipboardWorks = true;
  std::optional<std::string> clipboard;
  std::vector<int> timers;
  bool captured = false;
  CursorShape cursor = CursorShape::Beam;
  Point pointer;
  std::string dragged;
  bool dragCouldMove = false;
  std::function<DropEffect()> onDrag;
};

}  // namespace kavolt::editor::test
