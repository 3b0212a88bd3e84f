#include "controls/ui/qt_canvas.h"

#include <QImage>
#include <QPalette>
#include <map>

#include "controls/image_list.h"
#include "platform/ui/qt_text.h"

namespace kavolt::controls::ui {
namespace {

// A strip as an image, its white made transparent.
const QImage& StripImage(const BitmapStrip& strip) {
  static std::map<unsigned, QImage> images;
  auto found = images.find(strip.id);
  if (found != images.end()) return found->second;
  QImage image(strip.width, strip.height, QImage::Format_ARGB32);
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < strip.width; ++x) {
      const ColorRef color = strip.At(x, y);
      image.setPixelColor(x, y, color == kWhite ? QColor(Qt::transparent) : ToQColor(color));
    }
  }
  return images.emplace(strip.id, std::move(image)).first->second;
}

}  // namespace

QColor ToQColor(ColorRef color) {
  return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

ColorRef FromQColor(const QColor& color) {
  return MakeRgb(color.red(), color.green(), color.blue());
}

QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

Rect FromQRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QtCanvas::QtCanvas(QPainter& painter, const QPalette& palette)
    : painter_(painter), palette_(palette) {
  SetTextColor(FromQColor(palette.color(QPalette::Text)));
  SetBackColor(FromQColor(palette.color(QPalette::Base)));
}

ColorRef QtCanvas::GetSystemColor(SystemColor color) const {
  switch (color) {
    case SystemColor::Window:
      return FromQColor(palette_.color(QPalette::Base));
    case SystemColor::ButtonText:
      return FromQColor(palette_.color(QPalette::ButtonText));
    case SystemColor::Highlight:
      return FromQColor(palette_.color(QPalette::Highlight));
    case SystemColor::HighlightText:
      return FromQColor(palette_.color(QPalette::HighlightedText));
    case SystemColor::GrayText:
      return FromQColor(palette_.color(QPalette::Disabled, QPalette::Text));
    case SystemColor::InactiveBorder:
      return FromQColor(palette_.color(QPalette::Window));
    case SystemColor::Menu:
      return FromQColor(palette_.color(QPalette::Window));
    case SystemColor::MenuText:
      return FromQColor(palette_.color(QPalette::WindowText));
  }
  return 0;
}

void QtCanvas::FillRect(const Rect& rect, ColorRef color) {
  painter_.fillRect(ToQRect(rect), ToQColor(color));
}

void QtCanvas::Rectangle(const Rect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  painter_.save();
  painter_.setPen(State().pen ? QPen(ToQColor(*State().pen), 0) : QPen(Qt::NoPen));
  painter_.setBrush(State().brush ? QBrush(ToQColor(*State().brush)) : QBrush(Qt::NoBrush));
  painter_.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
  painter_.restore();
}

void QtCanvas::FrameRect(const Rect& rect) {
  if (!State().brush || rect.Width() <= 0 || rect.Height() <= 0) return;
  painter_.save();
  painter_.setPen(QPen(ToQColor(*State().brush), 0));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
  painter_.restore();
}

void QtCanvas::Line(Point from, Point to) {
  if (!State().pen) return;
  painter_.save();
  painter_.setPen(QPen(ToQColor(*State().pen), 0));
  painter_.drawLine(from.x, from.y, to.x, to.y);
  painter_.restore();
}

void QtCanvas::TextOut(Point at, std::string_view text, bool opaque) {
  const QString shown = platform::ui::ToQString(text);
  const QFontMetrics metrics = painter_.fontMetrics();
  if (opaque) {
    painter_.fillRect(QRect(at.x, at.y, metrics.horizontalAdvance(shown), metrics.height()),
                      ToQColor(State().backColor));
  }
  painter_.save();
  painter_.setPen(ToQColor(State().textColor));
  painter_.drawText(at.x, at.y + metrics.ascent(), shown);
  painter_.restore();
}

void QtCanvas::TextInRect(const Rect& rect, std::string_view text) {
  painter_.save();
  painter_.setPen(ToQColor(State().textColor));
  painter_.drawText(ToQRect(rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    platform::ui::ToQString(text));
  painter_.restore();
}

void QtCanvas::FocusRect(const Rect& rect) {
  painter_.save();
  painter_.setPen(QPen(ToQColor(State().textColor), 0, Qt::DotLine));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
  painter_.restore();
}

void QtCanvas::DrawImage(const ImageList& images, int index, Point at, int width, int height) {
  if (!images.IsLoaded() || index < 0 || index >= images.Count()) return;
  const QImage& strip = StripImage(*images.strip);
  const QRect source(index * images.imageWidth, 0, images.imageWidth, images.ImageHeight());
  painter_.drawImage(
      QRect(at.x, at.y, width, height), strip,
      width == images.imageWidth ? source.adjusted(0, 0, 0, height - source.height()) : source);
}

void QtCanvas::PushClip(const Rect& rect) {
  painter_.save();
  painter_.setClipRect(ToQRect(rect), Qt::IntersectClip);
}

void QtCanvas::PopClip() { painter_.restore(); }

}  // namespace kavolt::controls::ui
