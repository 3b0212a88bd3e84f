// The squares that mark a plot's points, laid down together.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <span>
#include <vector>

namespace kavolt::core::ui {

// Marks points with squares filled and edged in one colour, as an antialiased painter draws a
// filled and outlined square: the fill, then each edge along its side, each blended by how much of
// a pixel it covers. Every mark has the one colour, so the order they are blended in changes
// nothing, and each pixel of the picture is blended once with all that covers it.
class PointMarks {
 public:
  // A square `size` wide and edged `edge` wide at each of `centres`, all in pixels of `scale`
  // pixels of `picture` each. Pixels outside `clip`, in the picture's own pixels, stay as they are.
  void Draw(QImage& picture, QRect clip, std::span<const QPointF> centres, double scale,
            QColor colour, double size, double edge);

 private:
  std::vector<float> shown_;  // kept from one picture to the next: fresh memory costs more
};

}  // namespace kavolt::core::ui
