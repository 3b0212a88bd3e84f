#include "apps/shell/app/shell_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kavolt::shell {
namespace {

constexpr int kIconSize = 32;

enum IconId : int {
  kApplicationIcon = 480,
  kWorksheetIcon = 500,
  kGraphIcon = 502,
  kLayoutIcon = 504,
  kMatrixIcon = 505,
  kWorkbookIcon = 507,
  kNotesIcon = 508,
  kRunIcon = -1,
  kCommandIcon = -2,
};

void Page(QPainter& p, QColor fill) {
  p.setPen(QPen(QColor(60, 60, 70), 1.5));
  p.setBrush(fill);
  p.drawRect(QRectF(3.5, 3.5, 25, 25));
}

void Grid(QPainter& p, QColor header) {
  Page(p, Qt::white);
  p.fillRect(QRectF(4, 4, 24, 6), header);
  p.setPen(QPen(QColor(150, 150, 160), 1));
  for (int x = 12; x < 28; x += 8) p.drawLine(x, 4, x, 28);
  for (int y = 14; y < 28; y += 5) p.drawLine(4, y, 28, y);
}

void Curve(QPainter& p, QRectF area, QColor color) {
  QPainterPath path(area.bottomLeft());
  path.cubicTo(area.left() + area.width() * 0.45, area.bottom(), area.left() + area.width() * 0.35,
               area.top(), area.right(), area.top());
  p.setPen(QPen(color, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void DrawIcon(QPainter& p, int id) {
  switch (id) {
    case kApplicationIcon:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(20, 50, 110));
      p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
      Curve(p, QRectF(6, 8, 20, 16), QColor(255, 170, 40));
      p.setBrush(QColor(250, 240, 120));
      for (const QPointF point : {QPointF(9, 22), QPointF(16, 16), QPointF(23, 10)}) {
        p.drawEllipse(point, 2, 2);
      }
      break;
    case kWorksheetIcon:
      Grid(p, QColor(90, 140, 210));
      break;
    case kWorkbookIcon:
      Grid(p, QColor(60, 150, 80));
      break;
    case kGraphIcon:
      Page(p, Qt::white);
      p.setPen(QPen(QColor(40, 40, 40), 1.5));
      p.drawLine(8, 7, 8, 24);
      p.drawLine(8, 24, 25, 24);
      Curve(p, QRectF(9, 9, 15, 13), QColor(200, 40, 40));
      break;
    case kLayoutIcon:
      Page(p, QColor(245, 245, 235));
      p.fillRect(QRectF(7, 7, 18, 8), QColor(120, 160, 220));
      p.fillRect(QRectF(7, 18, 8, 7), QColor(230, 170, 70));
      p.fillRect(QRectF(17, 18, 8, 7), QColor(120, 190, 120));
      break;
    case kMatrixIcon:
      Page(p, Qt::white);
      for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
          p.fillRect(QRectF(5 + 6 * column, 5 + 6 * row, 5, 5),
                     QColor::fromHsv((row * 4 + column) * 15, 160, 230));
        }
      }
      break;
    case kNotesIcon:
      Page(p, QColor(255, 250, 200));
      p.setPen(QPen(QColor(120, 120, 120), 1));
      for (int y = 10; y < 26; y += 4) p.drawLine(8, y, 24, y);
      break;
    case kRunIcon:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 150, 60));
      p.drawPolygon(QPolygonF({QPointF(9, 6), QPointF(26, 16), QPointF(9, 26)}));
      break;
    case kCommandIcon:
      Page(p, QColor(30, 30, 35));
      p.setPen(QPen(QColor(220, 220, 220), 2));
      p.drawLine(8, 11, 13, 16);
      p.drawLine(13, 16, 8, 21);
      p.drawLine(15, 22, 23, 22);
      break;
    default:
      break;
  }
}

QIcon Drawn(int id) {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawIcon(painter, id);
  return QIcon(pixmap);
}

struct ToolBarPicture {
  const char* label;
  int icon;
};

constexpr ToolBarPicture kToolBar[] = {
    {"Worksheet", kWorksheetIcon}, {"Graph", kGraphIcon},    {"Matrix", kMatrixIcon},
    {"Notes", kNotesIcon},         {"Run Script", kRunIcon}, {"Command", kCommandIcon},
};

}  // namespace

QIcon ShellIcon(int id) { return Drawn(id); }

QIcon ToolBarIcon(const QString& label) {
  const QString plain = QString(label).remove(u'&');
  for (const ToolBarPicture& picture : kToolBar) {
    if (plain.startsWith(QLatin1String(picture.label))) return Drawn(picture.icon);
  }
  return {};
}

}  // namespace kavolt::shell
