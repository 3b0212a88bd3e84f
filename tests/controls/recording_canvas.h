// A canvas that records what the items draw, for tests that check the drawing itself.
#pragma once

#include <string>
#include <vector>

#include "controls/cell_canvas.h"
#include "controls/image_list.h"

namespace kavolt::controls::test {

struct Drawn {
  std::string what;  // "fill", "rect", "frame", "line", "text", "image"
  Rect rect;
  ColorRef color = 0;
  std::string text;
  int image = -1;
};

class RecordingCanvas : public CellCanvas {
 public:
  std::vector<Drawn> drawn;
  int clipDepth = 0;

  std::vector<Drawn> Of(const std::string& what) const {
    std::vector<Drawn> found;
    for (const Drawn& d : drawn) {
      if (d.what == what) found.push_back(d);
    }
    return found;
  }

  ColorRef GetSystemColor(SystemColor color) const override {
    return 0x100 + static_cast<ColorRef>(color);
  }
  void FillRect(const Rect& rect, ColorRef color) override {
    drawn.push_back({"fill", rect, color});
  }
  void Rectangle(const Rect& rect) override {
    drawn.push_back({"rect", rect, State().brush.value_or(0xFFFFFFFF)});
  }
  void FrameRect(const Rect& rect) override { drawn.push_back({"frame", rect}); }
  void Line(Point from, Point to) override {
    drawn.push_back({"line", {from.x, from.y, to.x, to.y}});
  }
  void TextOut(Point at, std::string_view text, bool) override {
    drawn.push_back({"text", {at.x, at.y, at.x, at.y}, State().textColor, std::string(text)});
  }
  void TextInRect(const Rect& rect, std::string_view text) override {
    drawn.push_back({"text", rect, State().textColor, std::string(text)});
  }
  void FocusRect(const Rect& rect) override { drawn.push_back({"focus", rect}); }
  void DrawImage(const ImageList&, int index, Point at, int width, int height) override {
    drawn.push_back({"image", {at.x, at.y, at.x + width, at.y + height}, 0, "", index});
  }
  void PushClip(const Rect&) override { ++clipDepth; }
  void PopClip() override { --clipDepth; }
};

}  // namespace kavolt::controls::test
