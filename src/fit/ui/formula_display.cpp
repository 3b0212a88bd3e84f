#include "fit/ui/formula_display.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include "fit/pages/preview_control.h"
#include "platform/files.h"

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

QScrollArea& DisplayOver(QWidget& area) {
  const QString name = QString("c%1").arg(kFormulaDisplay);
  QWidget* parent = area.parentWidget();
  if (auto* display = parent->findChild<QScrollArea*>(name, Qt::FindDirectChildrenOnly)) {
    return *display;
  }
  auto* display = new QScrollArea(parent);
  display->setObjectName(name);
  display->setBackgroundRole(QPalette::Base);
  display->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  display->setWidget(new QLabel);
  display->widget()->setAutoFillBackground(true);
  display->setStyleSheet("QScrollArea, QLabel { background: white; }");
  return *display;
}

}  // namespace

void ShowFormulaDisplay(QWidget& area, const HostLink& host, const std::string& basePath,
                        PageMemory::Preview preview) {
  QScrollArea& display = DisplayOver(area);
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
  auto* label = static_cast<QLabel*>(display.widget());
  label->setPixmap(QPixmap::fromImage(ToImage(*picture)));
  label->adjustSize();
  display.horizontalScrollBar()->setValue(0);
  display.verticalScrollBar()->setValue(0);
  display.show();
  display.raise();
}

}  // namespace kavolt::fit::ui
