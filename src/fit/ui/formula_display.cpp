#include "fit/ui/formula_display.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>

#include "fit/pages/preview_control.h"
#include "fit/pages/preview_layout.h"
#include "platform/files.h"
#include "platform/ui/form_binder.h"

namespace kavolt::fit::ui {
namespace {

QImage ToImage(const gfx::Canvas& canvas) {
  const gfx::IntRect& bounds = canvas.Bounds();
  QImage image(bounds.right, bounds.bottom, QImage::Format_RGB32);
  for (int y = 0; y < bounds.bottom; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bounds.right; ++x) {
      const gfx::Color color = canvas.At({x, y});
      row[x] = qRgb(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    }
  }
  return image;
}

// The picture as a property too, for those who look at the display from outside the library.
constexpr char kPictureProperty[] = "picture";

// The bars move the view only when the thumb is let go; the arrows move it by a line or a
// character width, the page areas by what shows.
void ScrollOnRelease(QAbstractScrollArea& area) {
  for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
    bar->setTracking(false);
    bar->setSingleStep(1);
  }
}

// The picture, scrolled in lines of the display's font and in its average character widths.
class PictureView : public QAbstractScrollArea {
 public:
  explicit PictureView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(platform::ui::ControlName(kFormulaDisplay));
    viewport()->setAutoFillBackground(false);
    ScrollOnRelease(*this);
  }

  void SetPicture(QImage picture, QColor background = Qt::white) {
    background_ = background;
    picture_ = std::move(picture);
    setProperty(kPictureProperty, picture_);
    Layout();
    viewport()->update();
  }

  int LineHeight() const { return fontMetrics().lineSpacing(); }
  int CharWidth() const { return std::max(fontMetrics().averageCharWidth(), 1); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), background_);
    const int top = verticalScrollBar()->value() * LineHeight();
    // Scrolled down past its end, nothing is drawn.
    if (picture_.isNull() || picture_.height() - top <= 0) return;
    painter.drawImage(QPoint(-horizontalScrollBar()->value() * CharWidth(), -top), picture_);
  }

  void scrollContentsBy(int, int) override { viewport()->update(); }

 private:
  void Layout() {
    const QSize area = size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const ScrollExtent extent =
        PictureScrollRanges({picture_.width(), picture_.height()},
                            {area.width() - 2 * frameWidth(), area.height() - 2 * frameWidth()},
                            bar, CharWidth(), LineHeight());
    setHorizontalScrollBarPolicy(extent.horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(extent.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setRange(0, extent.maxColumn);
    horizontalScrollBar()->setPageStep(std::max(extent.visibleColumns, 1));
    verticalScrollBar()->setRange(0, extent.maxLine);
    verticalScrollBar()->setPageStep(std::max(extent.visibleLines, 1));
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
  }

  QImage picture_;
  QColor background_ = Qt::white;
};

PictureView& DisplayOver(QWidget& area) {
  QWidget* parent = area.parentWidget();
  const QString name = platform::ui::ControlName(kFormulaDisplay);
  if (auto* display = parent->findChild<PictureView*>(name, Qt::FindDirectChildrenOnly))
    return *display;
  return *new PictureView(parent);
}

// The definition text in the area itself scrolls as the picture does.
void ScrollTextOnRelease(QWidget& area) {
  if (auto* text = qobject_cast<QPlainTextEdit*>(&area)) {
    ScrollOnRelease(*text);
    text->horizontalScrollBar()->setSingleStep(std::max(text->fontMetrics().averageCharWidth(), 1));
  }
}

}  // namespace

void ShowFormulaDisplay(QWidget& area, const HostLink& host, const std::string& basePath,
                        PageMemory::Preview preview) {
  ScrollTextOnRelease(area);
  PictureView& display = DisplayOver(area);
  display.setGeometry(area.geometry());
  std::optional<gfx::Canvas> picture;
  if (!basePath.empty() && preview != PageMemory::Preview::File) {
    const PictureKind kind =
        preview == PageMemory::Preview::Curve ? PictureKind::Curve : PictureKind::Equation;
    const QSize client = display.maximumViewportSize();
    picture = FormulaPicture(host, platform::PathFromText(basePath), kind,
                             {client.width(), client.height()});
  }
  if (!picture) {
    display.hide();
    return;
  }
  display.SetPicture(ToImage(*picture));
  display.show();
  display.raise();
}

void ShowEmptyFormulaDisplay(QWidget& area) {
  PictureView& display = DisplayOver(area);
  display.setGeometry(area.geometry());
  display.SetPicture({}, QColor(0, 255, 255));
  display.show();
  display.raise();
}

QImage FormulaDisplayPicture(const QWidget& display) {
  return display.property(kPictureProperty).value<QImage>();
}

}  // namespace kavolt::fit::ui
