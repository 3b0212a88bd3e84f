#include "core/ui/thinned_line.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kavolt::core::ui {
namespace {

constexpr double kTolerance = 1.0 / 256;

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length = QPointF::dotProduct(ab, ab);
  const double t = length == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0);
  const QPointF off = p - (a + t * ab);
  return std::sqrt(QPointF::dotProduct(off, off));
}

// Lines of 100,000 points over 500 pixels: smooth, wavy, noisy and folded back on themselves.
std::vector<QPointF> Sampled(const std::function<double(double)>& y, int count = 100'000) {
  std::vector<QPointF> points;
  for (int i = 0; i < count; ++i) {
    const double x = 500.0 * i / count;
    points.emplace_back(x, y(x));
  }
  return points;
}

std::vector<std::vector<QPointF>> Lines() {
  unsigned seed = 7;
  const auto noise = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xffff) / 0xffff - 0.5;
  };
  std::vector<QPointF> folded;
  for (int i = 0; i < 3000; ++i) folded.emplace_back(std::abs(std::fmod(i * 0.37, 40) - 20), 5);
  return {Sampled([](double x) { return 200 * std::exp(-std::pow((x - 250) / 40, 2)); }),
          Sampled([](double x) { return 50 + 4 * std::sin(x * 1.7); }),
          Sampled([&](double) { return 100 + 30 * noise(); }, 20'000), folded};
}

// Each point left out lies close to the segment between the kept points around it, and the kept
// points are the line's own, in order, from its first to its last.
TEST(ThinnedLine, EveryPointLeftOutLiesOnTheSegmentDrawnInItsPlace) {
  for (const std::vector<QPointF>& line : Lines()) {
    const std::vector<QPointF> kept = ThinnedLine(line, kTolerance);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front(), line.front());
    EXPECT_EQ(kept.back(), line.back());
    std::size_t segment = 0;
    double worst = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (segment + 1 < kept.size() && line[i] == kept[segment + 1]) {
        ++segment;
        continue;
      }
      ASSERT_LT(segment + 1, kept.size()) << "point " << i << " after the last kept one";
      worst = std::max(worst, DistanceToSegment(line[i], kept[segment], kept[segment + 1]));
    }
    EXPECT_EQ(segment + 1, kept.size());
    EXPECT_LE(worst, kTolerance * std::sqrt(2.0));
  }
}

TEST(ThinnedLine, ADenseSmoothCurveKeepsAFewPointsAPixelAndASpikeStays) {
  const auto straight = [](double x) { return 2 * x; };
  EXPECT_EQ(ThinnedLine(Sampled(straight, 30'000), kTolerance).size(), 2u);
  // A longer line is thinned in parts, whose joints stay.
  std::vector<QPointF> line = Sampled(straight);
  EXPECT_EQ(ThinnedLine(line, kTolerance).size(), 5u);
  line[54'321].ry() += 3;
  const std::vector<QPointF> kept = ThinnedLine(line, kTolerance);
  EXPECT_NE(std::find(kept.begin(), kept.end(), line[54'321]), kept.end());
  EXPECT_LE(kept.size(), 8u);

  const std::vector<QPointF> peak = Lines().front();
  EXPECT_LT(ThinnedLine(peak, kTolerance).size(), 2'000u);
  EXPECT_TRUE(ThinnedLine({}, kTolerance).empty());
  const std::vector<QPointF> one{{3, 4}};
  EXPECT_EQ(ThinnedLine(one, kTolerance), one);
}

QImage Stroked(const std::vector<QPointF>& line) {
  QImage picture(520, 260, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::red, 1.5));
  QPainterPath path(line.front());
  for (const QPointF& point : line) path.lineTo(point);
  painter.drawPath(path);
  return picture;
}

// The stroke of the kept points differs from the stroke of them all by a few levels of 255 on a
// few edge pixels.
TEST(ThinnedLine, ItsStrokeLooksLikeTheWholeLine) {
  for (const std::vector<QPointF>& line : Lines()) {
    const QImage whole = Stroked(line), thinned = Stroked(ThinnedLine(line, kTolerance));
    int worst = 0;
    for (int y = 0; y < whole.height(); ++y) {
      for (int x = 0; x < whole.width(); ++x) {
        const QRgb a = whole.pixel(x, y), b = thinned.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
      }
    }
    EXPECT_LE(worst, 8);
  }
}

}  // namespace
}  // namespace kavolt::core::ui
