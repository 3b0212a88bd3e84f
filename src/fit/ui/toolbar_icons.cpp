#include "fit/ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace kavolt::fit::ui {
namespace {

using Drawing = std::function<void(QPainter&)>;

const QColor kInk(0, 0, 128);
const QColor kAccent(160, 0, 0);

void Curve(QPainter& p, double (*f)(double)) {
  QPainterPath path;
  for (int x = 2; x <= 17; ++x) {
    const QPointF point(x, 10 - 7 * f((x - 2) / 15.0));
    if (x == 2) {
      path.moveTo(point);
    } else {
      path.lineTo(point);
    }
  }
  p.drawPath(path);
}

double Peak(double t) { return std::exp(-std::pow((t - 0.5) / 0.18, 2)); }
double Wave(double t) { return std::sin(t * 2 * M_PI); }

struct Icon {
  std::string_view bitmap;
  Drawing draw;
};

const Icon kIcons[] = {
    {"bselect",
     [](QPainter& p) {
       for (int y : {4, 8, 12, 16}) p.drawLine(3, y, 16, y);
       p.fillRect(2, 7, 16, 3, kAccent);
     }},
    {"bedit",
     [](QPainter& p) {
       p.drawRect(3, 3, 10, 13);
       p.setPen(QPen(kAccent, 2));
       p.drawLine(8, 14, 16, 4);
     }},
    {"bnew",
     [](QPainter& p) {
       p.drawRect(3, 3, 10, 13);
       p.setPen(QPen(kAccent, 2));
       p.drawLine(14, 3, 14, 9);
       p.drawLine(11, 6, 17, 6);
     }},
    {"bfit",
     [](QPainter& p) {
       p.setBrush(kInk);
       for (auto [x, y] : {std::pair{3, 13}, {6, 9}, {9, 5}, {12, 6}, {15, 11}})
         p.drawEllipse(QPointF(x, y), 1.2, 1.2);
       p.setPen(QPen(kAccent, 1.5));
       p.translate(0, 5);
       Curve(p, Peak);
     }},
    {"bresults",
     [](QPainter& p) {
       p.drawRect(2, 3, 15, 13);
       for (int y : {7, 11}) p.drawLine(2, y, 17, y);
       p.drawLine(8, 3, 8, 16);
     }},
    {"bcontrol",
     [](QPainter& p) {
       for (int y : {5, 10, 15}) p.drawLine(2, y, 17, y);
       p.setBrush(kAccent);
       p.drawRect(5, 3, 3, 4);
       p.drawRect(12, 8, 3, 4);
       p.drawRect(8, 13, 3, 4);
     }},
    {"bconstra",
     [](QPainter& p) {
       p.drawLine(6, 3, 2, 9);
       p.drawLine(2, 9, 6, 15);
       p.drawLine(13, 3, 17, 9);
       p.drawLine(17, 9, 13, 15);
       p.setBrush(kAccent);
       p.drawEllipse(QPointF(9.5, 9), 2, 2);
     }},
    {"bdataset",
     [](QPainter& p) {
       p.drawRect(6, 2, 7, 15);
       for (int y : {5, 8, 11, 14}) p.drawLine(6, y, 13, y);
       p.fillRect(7, 3, 6, 2, kAccent);
     }},
    {"binit",
     [](QPainter& p) {
       p.drawLine(4, 4, 10, 14);
       p.drawLine(10, 4, 4, 14);
       p.setPen(QPen(kAccent, 1.5));
       p.drawEllipse(QPointF(14, 13), 2.5, 3);
     }},
    {"bsimulat",
     [](QPainter& p) {
       p.drawLine(2, 10, 17, 10);
       p.setPen(QPen(kAccent, 1.5));
       Curve(p, Wave);
     }},
    {"bafterfi",
     [](QPainter& p) {
       p.setPen(QPen(kAccent, 2));
       p.drawLine(3, 10, 8, 15);
       p.drawLine(8, 15, 16, 4);
     }},
    {"badvopt",
     [](QPainter& p) {
       p.translate(-3, 4);
       Curve(p, Peak);
       p.translate(6, 0);
       p.setPen(QPen(kAccent, 1));
       Curve(p, Peak);
     }},
};

}  // namespace

QIcon ToolbarIcon(std::string_view bitmap) {
  QPixmap pixmap(kToolbarIconSize, kToolbarIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kInk, 1));
  for (const Icon& icon : kIcons) {
    if (icon.bitmap == bitmap) {
      icon.draw(painter);
      break;
    }
  }
  painter.end();
  return QIcon(pixmap);
}

}  // namespace kavolt::fit::ui
