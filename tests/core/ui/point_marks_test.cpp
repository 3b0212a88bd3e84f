#include "core/ui/point_marks.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kavolt::core::ui {
namespace {

constexpr double kSize = 5, kEdge = 1;
const QColor kInk(0, 0, 160);

QImage Ground(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(250, 240, 200));
  return picture;
}

// The squares as the painter draws them one by one, filled and outlined.
QImage Painted(QSize size, const std::vector<QPointF>& centres) {
  QImage picture = Ground(size);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kInk, kEdge));
  painter.setBrush(kInk);
  for (const QPointF& at : centres) {
    painter.drawRect(QRectF(at.x() - kSize / 2, at.y() - kSize / 2, kSize, kSize));
  }
  return picture;
}

QImage Marked(QSize size, const std::vector<QPointF>& centres, QRect clip = {}) {
  QImage picture = Ground(size);
  PointMarks marks;
  marks.Draw(picture, clip.isNull() ? picture.rect() : clip, centres, 1, kInk, kSize, kEdge);
  return picture;
}

int Difference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

TEST(PointMarks, ASquareLooksAsThePainterDrawsIt) {
  const std::vector<QPointF> centres{{10, 10},     {30.5, 10.5},  {50.3, 10.7},
                                     {70.9, 10.1}, {10.25, 30.6}, {30.75, 31.2}};
  const QImage painted = Painted({90, 45}, centres), marked = Marked({90, 45}, centres);
  int worst = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      worst = std::max(worst, Difference(painted.pixel(x, y), marked.pixel(x, y)));
    }
  }
  EXPECT_LE(worst, 4);
}

// A dense band of marks inks the pixels that the painter inks, whichever order they come in, and
// on several threads too.
TEST(PointMarks, ManyMarksInkWhatThePainterInksInAnyOrder) {
  std::vector<QPointF> centres;
  unsigned seed = 99;
  for (int i = 0; i < 40'000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double x = 5 + 310.0 * ((seed >> 8) & 0xffff) / 0xffff;
    centres.emplace_back(x, 100 + 60 * std::sin(x / 30) + 8 * (double((seed >> 4) & 0xf) / 15));
  }
  const QSize size(320, 200);
  const QImage shuffled = Marked(size, centres);
  std::ranges::sort(centres, {}, [](const QPointF& at) { return at.x(); });
  EXPECT_EQ(Marked(size, centres), shuffled);

  const QImage painted = Painted(size, centres);
  constexpr int kHalfInked = 120;
  int inked = 0, disagree = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const bool byPainter = Difference(painted.pixel(x, y), kInk.rgb()) < kHalfInked;
      const bool byMarks = Difference(shuffled.pixel(x, y), kInk.rgb()) < kHalfInked;
      inked += byPainter;
      disagree += byPainter != byMarks;
    }
  }
  EXPECT_GT(inked, 5'000);
  EXPECT_LT(disagree, inked / 100);
}

TEST(PointMarks, PixelsOutsideTheClipStayAsTheyWere) {
  const std::vector<QPointF> centres{{20, 20}, {40, 21.5}, {60.5, 40}};
  const QRect clip(22, 10, 30, 30);
  const QImage ground = Ground({80, 60}), marked = Marked({80, 60}, centres, clip);
  const QImage whole = Marked({80, 60}, centres);
  for (int y = 0; y < ground.height(); ++y) {
    for (int x = 0; x < ground.width(); ++x) {
      const QRgb expected = clip.contains(x, y) ? whole.pixel(x, y) : ground.pixel(x, y);
      ASSERT_EQ(marked.pixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_NE(whole.pixel(20, 20), ground.pixel(20, 20));
}

}  // namespace
}  // namespace kavolt::core::ui
