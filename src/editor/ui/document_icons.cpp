#include "editor/ui/document_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kavolt::editor::ui {
namespace {

constexpr int kIconSize = 32;
constexpr int kSizes[] = {16, kIconSize};

struct KindMark {
  DocKind kind;
  const char* letters;  // over the page; none for plain text
  QRgb colour;
};

constexpr KindMark kMarks[] = {
    {DocKind::Text, "", 0xff606070},    {DocKind::Code, "C", 0xff2060c0},
    {DocKind::Header, "H", 0xff208060}, {DocKind::CodeModule, "C+", 0xff6040b0},
    {DocKind::Script, "S", 0xffc06010}, {DocKind::HostCode, "C", 0xffb02030},
};

const KindMark& MarkOf(DocKind kind) {
  for (const KindMark& mark : kMarks) {
    if (mark.kind == kind) return mark;
  }
  return kMarks[0];
}

// A sheet with its top right corner folded.
void Page(QPainter& p) {
  QPainterPath sheet;
  sheet.moveTo(6.5, 2.5);
  sheet.lineTo(20.5, 2.5);
  sheet.lineTo(26.5, 8.5);
  sheet.lineTo(26.5, 29.5);
  sheet.lineTo(6.5, 29.5);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(70, 70, 80), 1.5));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.setBrush(QColor(215, 215, 225));
  p.drawPolygon(QPolygonF({QPointF(20.5, 2.5), QPointF(20.5, 8.5), QPointF(26.5, 8.5)}));
}

void TextLines(QPainter& p, QColor colour, int first) {
  p.setPen(QPen(colour, 1.5));
  for (int y = first; y < 28; y += 4) p.drawLine(QPointF(9.5, y), QPointF(23.5, y));
}

void Letters(QPainter& p, const KindMark& mark) {
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(std::char_traits<char>::length(mark.letters) > 1 ? 11 : 15);
  p.setFont(font);
  p.setPen(QColor::fromRgb(mark.colour));
  p.drawText(QRectF(6, 9, 21, 18), Qt::AlignCenter, QString::fromLatin1(mark.letters));
}

// Host code belongs to the application: a gear at the page's foot says so.
void HostMark(QPainter& p, QColor colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QPointF(24, 25), 5.5, 5.5);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(24, 25), 2.2, 2.2);
}

QPixmap Drawn(const KindMark& mark, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(static_cast<double>(size) / kIconSize, static_cast<double>(size) / kIconSize);
  Page(painter);
  const QColor colour = QColor::fromRgb(mark.colour);
  if (*mark.letters == '\0') {
    TextLines(painter, colour, 10);
  } else {
    Letters(painter, mark);
  }
  if (mark.kind == DocKind::HostCode) HostMark(painter, colour);
  return pixmap;
}

}  // namespace

QIcon DocumentIcon(DocKind kind) {
  QIcon icon;
  for (const int size : kSizes) icon.addPixmap(Drawn(MarkOf(kind), size));
  return icon;
}

}  // namespace kavolt::editor::ui
