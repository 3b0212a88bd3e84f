// Placing points at equal distances along a line of straight segments.
#pragma once

#include <span>
#include <vector>

#include "value/matrix/sampling/interpolation.h"

namespace kavolt::value {

// Of each run of coinciding points only the last remains.
void RemoveDuplicatePoints(std::vector<Point>& points);

double LengthOf(std::span<const Point> polyline);

// How many samples it takes to have one for each column or row that a segment crosses.
double CountSamplesByCells(std::span<const Point> polyline, const Grid& grid);

// The first sample is the first point and, if there are several, the last sample the last point.
// The polyline has a finite length and no duplicate points.
std::vector<Point> SamplePolyline(std::span<const Point> polyline, int count);

}  // namespace kavolt::value
