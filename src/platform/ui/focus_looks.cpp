#include "platform/ui/focus_looks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextEdit>
#include <QWidget>
#include <cmath>

namespace kavolt::platform::ui {
namespace {

constexpr double kLeastFocusContrast = 3.0;
constexpr double kLeastTextContrast = 4.5;
// The default button's mark: a frame this wide in the buttons' text colour.
constexpr int kDefaultFrameWidth = 2;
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

// `colour` darkened until it stands out from `ground` at `ratio`; black or white where no shade of
// it does.
QColor StandingOut(const QColor& colour, const QColor& ground, double ratio) {
  QColor shade = colour;
  for (int step = 0; step < kMostSteps && ContrastRatio(shade, ground) < ratio; ++step) {
    shade = shade.darker(kDarkerStep);
  }
  if (ContrastRatio(shade, ground) < ratio) {
    shade = Luminance(ground) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
  }
  return shade;
}

class FocusStyle final : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect) return DrawRing(option->rect, *option, *painter);
    if (element == PE_PanelButtonCommand) {
      if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
          button != nullptr && (button->features & QStyleOptionButton::DefaultButton)) {
        return DrawDefaultButton(*button, *painter, widget);
      }
    }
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

  // The base style marks the default button with the highlight, the colour of the focus: here it
  // keeps the plain button with a frame in the buttons' text colour, so that the button that Enter
  // presses never looks like the one that has the keys, and one that is both shows both.
  void DrawDefaultButton(const QStyleOptionButton& button, QPainter& painter,
                         const QWidget* widget) const {
    QStyleOptionButton plain = button;
    plain.features &= ~QStyleOptionButton::DefaultButton;
    QProxyStyle::drawPrimitive(PE_PanelButtonCommand, &plain, &painter, widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(button.palette.buttonText().color(), 1));
    // A default button that has the keys keeps the focus's outline round its frame.
    const int outline = (button.state & State_HasFocus) ? 1 : 0;
    QRect frame = button.rect.adjusted(outline, outline, -1 - outline, -1 - outline);
    for (int line = 0; line < kDefaultFrameWidth; ++line) {
      painter.drawRect(frame);
      frame.adjust(1, 1, -1, -1);
    }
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
  return StandingOut(highlight, ground, kLeastFocusContrast);
}

QColor SelectionColour(const QColor& highlight, const QColor& text) {
  return StandingOut(highlight, text, kLeastTextContrast);
}

void ShowFocusPlainly(QApplication& application) {
  application.setStyle(new FocusStyle);
  QPalette palette = application.palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight,
                     SelectionColour(palette.color(group, QPalette::Highlight),
                                     palette.color(group, QPalette::HighlightedText)));
  }
  application.setPalette(palette);
  application.installEventFilter(new FocusShown(&application));
}

}  // namespace kavolt::platform::ui
