#include "platform/ui/focus_looks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextEdit>
#include <QWidget>
#include <cmath>

namespace kavolt::platform::ui {
namespace {

constexpr double kLeastFocusContrast = 3.0;
constexpr int kDarkerStep = 115;  // percent, per step
constexpr int kMostSteps = 12;

// The relative luminance of an sRGB colour.
double Luminance(const QColor& colour) {
  const auto channel = [](double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

// Whether the control shows the focus by its frame: a list or a text, whose own marks (a current
// item, the cursor) an empty list or a read-only text lacks.
bool FramesItsFocus(const QWidget* widget) {
  return qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
         qobject_cast<const QTextEdit*>(widget) != nullptr;
}

class FocusStyle final : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect) return DrawRing(option->rect, *option, *painter);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_Frame && (option->state & State_HasFocus) && FramesItsFocus(widget)) {
      DrawRing(option->rect, *option, *painter);
    }
  }

 private:
  // Against what the ring is drawn on: an item's background where the item view says it (a
  // selected cell's highlight), else the window.
  static QColor GroundOf(const QStyleOption& option) {
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(&option);
    if (focus != nullptr && focus->backgroundColor.isValid()) return focus->backgroundColor;
    return option.palette.window().color();
  }

  static void DrawRing(const QRect& area, const QStyleOption& option, QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(FocusColour(option.palette.highlight().color(), GroundOf(option)), 1));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
  }
};

// Marks every window as one whose focus the keyboard moves, so that the style draws the ring
// from the first paint, as it would after a Tab.
class FocusShown final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn) {
      if (auto* widget = qobject_cast<QWidget*>(watched)) {
        widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      }
    }
    return false;
  }
};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  constexpr double kFlare = 0.05;
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + kFlare) / (darker + kFlare);
}

QColor FocusColour(const QColor& highlight, const QColor& ground) {
  QColor colour = highlight;
  for (int step = 0; step < kMostSteps && ContrastRatio(colour, ground) < kLeastFocusContrast;
       ++step) {
    colour = colour.darker(kDarkerStep);
  }
  if (ContrastRatio(colour, ground) < kLeastFocusContrast) {
    colour = Luminance(ground) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
  }
  return colour;
}

void ShowFocusPlainly(QApplication& application) {
  application.setStyle(new FocusStyle);
  application.installEventFilter(new FocusShown(&application));
}

}  // namespace kavolt::platform::ui
