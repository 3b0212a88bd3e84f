// The methods that give a layer another size or put its elements in other places.

#include <algorithm>
#include <vector>

#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/geometry.h"
#include "value/matrix/vector_argument.h"

namespace kavolt::value::methods {
namespace {

Error ReturnExtent(const CMatrixBase& matrix, CCallFrame& frame, int Shape::*extent) {
  const int layer = GetSingleIndex(frame.GetSubscript());
  Require(matrix.HasLayer(layer) && matrix.IsLayerAllocated(layer), Error::Failed);
  return frame.SetReturnInt(matrix.GetShape(layer).*extent);
}

// The forward shift moves element 0 to the middle, and the inverse one moves it back.
Error ShiftHalf(const Layer& layer, CCallFrame& frame, bool forward) {
  constexpr int kBothDimensions = -1;
  const PlaneView plane = layer.View();
  const std::optional<Dimension> dimension = DimensionArgument(frame, 1);
  if (!dimension && frame.GetArgInt(1) != kBothDimensions) return frame.SetReturnInt(kBadArgument);
  const Layer target = Layer::Argument(frame, 0, layer.Type());
  if (plane.IsEmpty() && target == layer) return frame.SetReturnInt(kMismatch);

  const auto half = [&](int count) { return forward ? -(count / 2) : count / 2; };
  CBuffer2D shifted(plane);
  value::CircularShift(shifted, {dimension == Dimension::Across ? 0 : half(plane.shape.rows),
                                 dimension == Dimension::Down ? 0 : half(plane.shape.cols)});
  target.Store(std::move(shifted));
  return frame.SetReturnInt(kOk);
}

}  // namespace

Error SetDimensions(CMatrixBase& matrix, CCallFrame& frame) {
  Require(frame.GetArgCount() > 0, Error::Failed);
  const Shape shape{frame.GetArgInt(0), frame.GetArgInt(1)};
  const int layer = GetSingleIndex(frame.GetSubscript());
  if (layer >= 0) Check(matrix.Resize(layer, shape));
  return OfferReturnInt(frame, layer >= 0 ? kDone : kNotDone);
}

Error GetRowCount(CMatrixBase& matrix, CCallFrame& frame) {
  return ReturnExtent(matrix, frame, &Shape::rows);
}

Error GetColumnCount(CMatrixBase& matrix, CCallFrame& frame) {
  return ReturnExtent(matrix, frame, &Shape::cols);
}

Error FlipLeftRight(const Layer& layer, CCallFrame& frame) {
  value::FlipLeftRight(CLayerViewGuard(layer));
  return frame.SetReturnInt(kDone);
}

Error FlipUpDown(const Layer& layer, CCallFrame& frame) {
  value::FlipUpDown(CLayerViewGuard(layer));
  return frame.SetReturnInt(kDone);
}

Error Rotate(const Layer& layer, CCallFrame& frame) {
  constexpr int kQuarterTurn = 90;
  const PlaneView plane = layer.View();
  const int degrees = frame.GetArgInt(0);
  if (degrees % kQuarterTurn != 0) return frame.SetReturnInt(kNotDone);
  layer.StoreOrEmpty(Rotated(plane, (degrees / kQuarterTurn % 4 + 4) % 4));
  return frame.SetReturnInt(kDone);
}

Error Transpose(const Layer& layer, CCallFrame& frame) {
  layer.StoreOrEmpty(Transposed(layer.View()));
  return frame.SetReturnInt(kDone);
}

Error Relayout(const Layer& layer, CCallFrame& frame) {
  const bool columnsIntoRows = frame.GetArgInt(0) != 0;
  ChangeMajorOrder(CLayerViewGuard(layer), columnsIntoRows);
  return frame.SetReturnInt(kDone);
}

Error CircularShift(const Layer& layer, CCallFrame& frame) {
  const Cell shift{frame.GetArgInt(0), frame.GetArgInt(1)};
  value::CircularShift(CLayerViewGuard(layer), shift);
  return frame.SetReturnInt(kDone);
}

Error CopyDim0(const Layer& layer, CCallFrame& frame) { return ShiftHalf(layer, frame, true); }

Error CopyDim1(const Layer& layer, CCallFrame& frame) { return ShiftHalf(layer, frame, false); }

// An order that repeats a row is carried out too, though the answer is that it is no permutation.
Error PermuteRows(const Layer& layer, CCallFrame& frame) {
  const Shape shape = layer.View().shape;
  const std::optional<VectorArgument> vector = VectorArgument::Find(frame, 0);
  const std::optional<Region> columns =
      Region::Within(shape, {0, frame.GetArgInt(1)}, {kWholeRange, frame.GetArgInt(2)});
  if (!vector || vector->Type() != type::kUInt || !columns) return frame.SetReturnInt(kNotDone);
  const CBuffer2D indices = vector->Read(type::kUInt);
  const std::span<const std::uint32_t> order = indices.View().Elements<std::uint32_t>();
  if (std::ssize(order) != shape.rows || std::ranges::max(order) >= order.size())
    return frame.SetReturnInt(kNotDone);

  const CLayerViewGuard plane(layer);
  const CBuffer2D old = Extracted(plane, *columns);
  std::vector<bool> isUsed(order.size());
  for (int row = 0; row < shape.rows; ++row) {
    const int from = static_cast<int>(order[row]);
    CopyRegion(old, {{from, 0}, {1, columns->shape.cols}}, plane, {row, columns->first.col});
    isUsed[from] = true;
  }
  const bool isPermutation = std::ranges::find(isUsed, false) == isUsed.end();
  return frame.SetReturnInt(isPermutation ? kDone : kNotDone);
}

Error PadBorder(const Layer& layer, CCallFrame& frame) {
  const PlaneView plane = layer.View();
  const std::optional<Layer> target = Layer::FindArgument(frame, 0);
  const int width = frame.GetArgInt(1);
  const BorderMode mode{frame.GetArgInt(2)};
  if (width < 1 || !CanPad(plane.shape, width, mode)) return frame.SetReturnInt(kNotDone);
  Require(target && target->Type() == layer.Type(), Error::OperatorNotSupported);
  std::optional<CBuffer2D> padded = MakePaddedCopy(plane, width, mode);
  if (!padded) return Error::Failed;
  target->Store(*std::move(padded));
  return frame.SetReturnInt(kDone);
}

Error Concatenate(const Layer& layer, CCallFrame& frame) {
  const PlaneView first = layer.View();
  const std::optional<Dimension> dimension = DimensionArgument(frame, 0);
  if (!dimension) return frame.SetReturnInt(kBadArgument);
  const PlaneView second = Layer::Argument(frame, 1, layer.Type()).View();
  const Layer target = Layer::Argument(frame, 2, layer.Type());

  const auto [rows, cols] = first.shape;
  const bool isBelow = dimension == Dimension::Down;
  if (isBelow ? second.shape.cols != cols : second.shape.rows != rows)
    return frame.SetReturnInt(kMismatch);
  CBuffer2D joined(layer.Type(), isBelow ? ValidShape(rows + second.shape.rows, cols)
                                         : ValidShape(rows, cols + second.shape.cols));
  CopyRegion(first, {{}, first.shape}, joined, {});
  CopyRegion(second, {{}, second.shape}, joined, isBelow ? Cell{rows, 0} : Cell{0, cols});
  target.Store(std::move(joined));
  return frame.SetReturnInt(kOk);
}

}  // namespace kavolt::value::methods
