#include "editor/ui/cell_painting.h"

#include "editor/text/utf8.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {

QColor FromColourRef(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

void DrawRunCells(QPainter& painter, const TextRun& run, int baseline, int cellWidth) {
  const QString text = platform::ui::ToQString(run.text);
  int x = run.x;
  for (const char32_t character : text.toUcs4()) {
    const char32_t glyph = CellGlyph(character);
    painter.drawText(x, baseline, QString::fromUcs4(&glyph, 1));
    x += IsWideCharacter(character) ? kWideCharacterCells * cellWidth : cellWidth;
  }
}

}  // namespace kavolt::editor::ui
