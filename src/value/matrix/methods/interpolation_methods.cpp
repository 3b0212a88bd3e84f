// The value of a bound layer at one point, and along a line.

#include <cmath>
#include <vector>

#include "abi/missing.h"
#include "value/matrix/methods/bound_methods.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/sampling/polyline.h"
#include "value/matrix/vector_argument.h"

namespace kavolt::value::methods {
namespace {

// Each needs one row and column more than the one before.
enum class Interpolation { Nearest, Bilinear, Bicubic, Spline };

// What scripts are told. Any other status is that of one of the core's spline routines.
constexpr int kSuccess = 0;
constexpr int kTooFewPoints = -2;
constexpr int kTooFewSamples = -3;
constexpr int kNoCells = -4;
constexpr int kUnknownMethod = -5;
constexpr int kOutsideRange = -6;
constexpr int kTooSmallForBilinear = -8;  // -9 for bicubic, -10 for the spline

int CheckInterpolationMethod(const Grid& grid, Interpolation method) {
  if (method < Interpolation::Nearest || method > Interpolation::Spline) return kUnknownMethod;
  const int degree = static_cast<int>(method);
  const bool fits = grid.x.count > degree && grid.y.count > degree;
  return fits ? kSuccess : kTooSmallForBilinear + 1 - degree;
}

// Leaves the values of the points outside the grid as they are. Answers the status.
int InterpolateAtPoints(const Grid& grid, Interpolation method, HostSpline& spline,
                        std::span<const Point> points, std::span<double> values) {
  int status = method == Interpolation::Spline ? spline.PrepareSpline(grid) : kSuccess;
  for (std::size_t i = 0; status == kSuccess && i < points.size(); ++i) {
    if (!grid.Contains(points[i])) continue;
    switch (method) {
      case Interpolation::Nearest:
        values[i] = PickNearest(grid, points[i]);
        break;
      case Interpolation::Bilinear:
        values[i] = InterpolateBilinear(grid, points[i]);
        break;
      case Interpolation::Bicubic:
        values[i] = InterpolateBicubic(grid, points[i]);
        break;
      case Interpolation::Spline:
        status = spline.EvaluateSpline(points[i], values[i]);
        break;
    }
  }
  return status;
}

// Answers the status.
int PlaceSamples(std::vector<Point> polyline, const Grid& grid, int requested,
                 std::vector<Point>& samples) {
  constexpr int kByCells = -1;
  RemoveDuplicatePoints(polyline);
  if (polyline.size() < 2 || !std::isfinite(LengthOf(polyline))) return kTooFewPoints;
  if (requested != kByCells && requested < 2) return kTooFewSamples;
  if (requested == kByCells && (grid.x.count < 2 || grid.y.count < 2)) return kNoCells;
  const double count = requested == kByCells ? CountSamplesByCells(polyline, grid) : requested;
  Require(count <= kMaxElements, Error::Failed);
  samples = SamplePolyline(polyline, static_cast<int>(count));
  return kSuccess;
}

}  // namespace

Error InterpolateAt(CBoundMatrix& matrix, CCallFrame& frame) {
  constexpr int kStatusArgument = 3;
  const BoundLayer layer(matrix, frame);
  frame.ExpectArgs(4);
  // A point or a method that cannot be read leaves no status of an earlier call.
  frame.SetArgInt(kStatusArgument, kSuccess);
  const Point point{frame.GetArgDouble(0), frame.GetArgDouble(1)};
  const Interpolation method{frame.GetArgInt(2)};
  const Grid grid = layer.GetGrid();

  double value = 0;
  int status = grid.Contains(point) ? CheckInterpolationMethod(grid, method) : kOutsideRange;
  if (status == kSuccess)
    status = InterpolateAtPoints(grid, method, matrix.Spline(), {&point, 1}, {&value, 1});
  if (method != Interpolation::Spline) value = AsWholeIfInteger(value, matrix.Type());
  frame.SetArgInt(kStatusArgument, status);
  return frame.SetReturnDouble(status == kSuccess ? value : kMissingValue);
}

Error GetProfile(CBoundMatrix& matrix, CCallFrame& frame) {
  frame.ExpectArgs(5);
  const VectorArgument polyline = VectorArgument::Get(frame, 0);
  const VectorArgument samplesOut = VectorArgument::Get(frame, 1);
  const VectorArgument valuesOut = VectorArgument::Get(frame, 2);
  Require(polyline.Type() == type::kDoublePair && samplesOut.Type() == type::kDoublePair &&
              valuesOut.Type() >= matrix.Type(),
          Error::ElementType);
  const Grid grid = BoundLayer(matrix, frame).GetGrid();
  const Interpolation method{frame.GetArgInt(4)};
  const int requested = frame.GetArgInt(3);

  std::vector<Point> samples;
  int status = CheckInterpolationMethod(grid, method);
  if (status == kSuccess)
    status = PlaceSamples(polyline.Block().Read<Point>(), grid, requested, samples);
  std::vector<double> values(samples.size(), kMissingValue);
  if (status == kSuccess)
    status = InterpolateAtPoints(grid, method, matrix.Spline(), samples, values);
  if (status != kSuccess) return frame.SetReturnInt(status);

  for (double& value : values) value = AsWholeIfInteger(value, matrix.Type());
  samplesOut.Block().Assign(samples);
  valuesOut.Assign(Converted(RowView(std::span(values)), matrix.Type(), Narrowing::Wrapping));
  return Error::None;
}

}  // namespace kavolt::value::methods
