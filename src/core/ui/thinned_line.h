// A dense line with the points left out that its picture cannot show.
#pragma once

#include <QPointF>
#include <span>
#include <vector>

namespace kavolt::core::ui {

// The points of the polyline `points` that one straight segment cannot stand for: every point left
// out lies within `tolerance` times the square root of two of the segment drawn in its place, and
// the first and last points stay, as does every 32,768th. A curve sampled at hundreds of points a
// pixel keeps a few a pixel, so its stroke costs a hundredth of the work.
std::vector<QPointF> ThinnedLine(std::span<const QPointF> points, double tolerance);

}  // namespace kavolt::core::ui
