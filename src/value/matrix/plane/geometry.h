// Operations that move the elements of a plane without computing with them. The planes of one call
// have the same element type.
#pragma once

#include <optional>

#include "value/matrix/plane/plane.h"

namespace kavolt::value {

// Into the first elements of `to`. The planes may overlap.
void CopyElements(const PlaneView& from, const PlaneView& to);

// The region fits into both planes, and does not overlap the place that it goes to.
void CopyRegion(const PlaneView& from, Region region, const PlaneView& to, Cell place);
CBuffer2D Extracted(const PlaneView& plane, Region region);

// `element` is one element, which may be one of the region's.
void FillRegion(const PlaneView& plane, Region region, const PlaneView& element);

void FlipLeftRight(const PlaneView& plane);
void FlipUpDown(const PlaneView& plane);
CBuffer2D Transposed(const PlaneView& plane);

// Counter-clockwise when row 0 is at the top; `quarterTurns` is 0 to 3.
CBuffer2D Rotated(const PlaneView& plane, int quarterTurns);

// Rewrites the elements column by column into the rows, or back. The shape stays.
void ChangeMajorOrder(const PlaneView& plane, bool columnsIntoRows);

// The element at `shift`, taken modulo the shape, moves to (0, 0).
void CircularShift(const PlaneView& plane, Cell shift);

// Zeroes what lies beyond a diagonal: 0 is the main one, 1 the one above it.
enum class Triangle { Lower, Upper };
void KeepTriangle(const PlaneView& plane, Triangle triangle, int diagonal);

// One row; empty for a diagonal that misses the plane.
CBuffer2D Diagonal(const PlaneView& plane, int diagonal);
// The diagonal has room for the elements.
void SetDiagonal(const PlaneView& plane, int diagonal, const PlaneView& elements);

CBuffer2D Identity(ElementType type, Shape shape);

// A mirrored border does not repeat the edge, so it must be narrower than the plane.
enum class BorderMode { Zero = 0, Mirror = 1 };
bool CanPad(Shape shape, int width, BorderMode mode);
// None if the border cannot be made or the result would be too large.
std::optional<CBuffer2D> MakePaddedCopy(const PlaneView& plane, int width, BorderMode mode);

}  // namespace kavolt::value
