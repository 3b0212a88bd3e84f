// A wide character is painted across two cells, so that the characters after it keep to their
// own cells instead of being drawn over it.
#include "editor/ui/cell_painting.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>

namespace kavolt::editor::ui {
namespace {

// Whether any pixel of the columns from `left` to `right` is darker than the white ground.
bool InkBetween(const QImage& image, int left, int right) {
  for (int x = left; x < right; ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128) return true;
    }
  }
  return false;
}

TEST(CellPainting, TheCharacterAfterAWideOneStartsTwoCellsOn) {
  const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const int cell = QFontMetrics(font).horizontalAdvance(u'x');
  ASSERT_GT(cell, 2);
  QImage image(6 * cell, 3 * QFontMetrics(font).height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    TextRun run;
    run.text =
        "\xe6\x97\xa5"
        "l";  // an ideograph, then a narrow l
    run.x = 0;
    DrawRunCells(painter, run, 2 * QFontMetrics(font).height(), cell);
  }
  // The l's stem is in the third cell, and nothing is drawn past it.
  EXPECT_TRUE(InkBetween(image, 2 * cell, 3 * cell));
  EXPECT_FALSE(InkBetween(image, 3 * cell + 1, 6 * cell));
}

}  // namespace
}  // namespace kavolt::editor::ui
