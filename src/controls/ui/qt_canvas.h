// The items' canvas on a QPainter.
#pragma once

#include <QColor>
#include <QPainter>
#include <vector>

#include "controls/cell_canvas.h"

namespace kavolt::controls::ui {

QColor ToQColor(ColorRef color);
ColorRef FromQColor(const QColor& color);
QRect ToQRect(const Rect& rect);
Rect FromQRect(const QRect& rect);

class QtCanvas final : public CellCanvas {
 public:
  // The palette gives the system colours.
  QtCanvas(QPainter& painter, const QPalette& palette);

  ColorRef GetSystemColor(SystemColor color) const override;
  void FillRect(const Rect& rect, ColorRef color) override;
  void Rectangle(const Rect& rect) override;
  void FrameRect(const Rect& rect) override;
  void Line(Point from, Point to) override;
  void TextOut(Point at, std::string_view text, bool opaque) override;
  void TextInRect(const Rect& rect, std::string_view text) override;
  void FocusRect(const Rect& rect) override;
  void DrawImage(const ImageList& images, int index, Point at, int width, int height) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;

 private:
  QPainter& painter_;
  const QPalette& palette_;
};

}  // namespace kavolt::controls::ui
