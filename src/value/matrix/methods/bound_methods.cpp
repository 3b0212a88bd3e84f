#include "value/matrix/methods/bound_methods.h"

#include "abi/missing.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/geometry.h"

namespace kavolt::value {
namespace methods {

BoundLayer::BoundLayer(CBoundMatrix& matrix, const CCallFrame& frame, Error noSuchLayer,
                       Error unbound)
    : matrix_(matrix), index_(GetSingleIndex(frame.GetSubscript())) {
  Require(matrix.HasLayer(index_), noSuchLayer);
  Require(matrix.IsLayerAllocated(index_), unbound);
}

abi::MatrixCoordinates BoundLayer::Coordinates() const {
  const std::optional<abi::MatrixCoordinates> coordinates = Proxy().GetCoordinates();
  if (!coordinates) Refuse(Error::Failed);
  return *coordinates;
}

Grid BoundLayer::GetGrid() const {
  const abi::MatrixCoordinates coordinates = Coordinates();
  return {matrix_.GetPlaneBuffer(index_), coordinates};
}

namespace {

using Box = abi::MatrixCoordinates;

constexpr int kValueAxis = 0;

Error IsAttached(CBoundMatrix& matrix, CCallFrame& frame) {
  Require(matrix.HasLayer(GetSingleIndex(frame.GetSubscript())), Error::OutOfRange);
  return frame.SetReturnInt(matrix.IsElementValid(frame.GetSubscript()));
}

Error GetName(CBoundMatrix& matrix, CCallFrame& frame) {
  const BoundLayer layer(matrix, frame);
  frame.ExpectArgs(0);
  return frame.SetReturnString(layer.Slot().GetLabel().value_or(""));
}

// The methods of the box have only one code for all their failures.
template <double Box::*kEdge>
Error GetEdge(CBoundMatrix& matrix, CCallFrame& frame) {
  const double edge = BoundLayer(matrix, frame, Error::Failed, Error::Failed).Coordinates().*kEdge;
  return frame.HasReturnSlot() && Failed(frame.SetReturnDouble(edge)) ? Error::Failed : Error::None;
}

template <double Box::*kEdge>
Error SetEdge(CBoundMatrix& matrix, CCallFrame& frame) {
  const BoundLayer layer(matrix, frame, Error::Failed, Error::Failed);
  const std::optional<double> edge = frame.TryArgDouble(0);
  if (frame.GetArgCount() != 1 || !edge) return Error::Failed;
  Box box = layer.Coordinates();
  box.*kEdge = *edge;
  const bool done = layer.Proxy().SetCoordinates(box) && !Failed(OfferReturnInt(frame, kDone));
  return done ? Error::None : Error::Failed;
}

template <Axis Grid::*kAxis>
Error IndexToCoordinate(CBoundMatrix& matrix, CCallFrame& frame) {
  const Axis axis = BoundLayer(matrix, frame).GetGrid().*kAxis;
  frame.ExpectArgs(1);
  const int index = frame.GetArgInt(0);
  const bool exists = index >= 0 && index < axis.count;
  return frame.SetReturnDouble(exists ? axis.CoordinateOf(index) : kMissingValue);
}

Error GetValueAtXY(CBoundMatrix& matrix, CCallFrame& frame) {
  const Grid grid = BoundLayer(matrix, frame).GetGrid();
  frame.ExpectArgs(2);
  const Point point{frame.GetArgDouble(0), frame.GetArgDouble(1)};
  return frame.SetReturnDouble(grid.Contains(point) ? PickNearest(grid, point) : kMissingValue);
}

Error SetValueAtXY(CBoundMatrix& matrix, CCallFrame& frame) {
  const BoundLayer layer(matrix, frame);
  frame.ExpectArgs(3);
  const Point point{frame.GetArgDouble(0), frame.GetArgDouble(1)};
  const CBuffer2D value = ElementFrom(frame.GetArgDouble(2), matrix.Type());
  const Grid grid = layer.GetGrid();
  if (!grid.Contains(point)) return frame.SetReturnInt(kNotDone);
  CopyElements(value, grid.plane.OneElement(grid.NearestCell(point)));
  matrix.NotifyChanged(layer.Index());
  return OfferReturnInt(frame, kDone);
}

Error SetLayerFlag(CBoundMatrix& matrix, CCallFrame& frame) {
  const BoundLayer layer(matrix, frame);
  frame.ExpectArgs(1);
  layer.Slot().SetReadOnly(frame.GetArgInt(0) != 0);
  return Error::None;
}

Error SetHostRange(CBoundMatrix& matrix, CCallFrame& frame) {
  const BoundLayer layer(matrix, frame);
  frame.ExpectArgs(3);
  const abi::MatrixRange range{frame.GetArgDouble(0), frame.GetArgDouble(1)};
  const bool done = layer.Proxy().SetCoordinateRange(range, frame.GetArgInt(2) != 0, kValueAxis);
  if (done) layer.Slot().SetReadOnly(false);
  return frame.SetReturnInt(done ? kDone : kNotDone);
}

Error GetHostRange(CBoundMatrix& matrix, CCallFrame& frame) {
  const BoundLayer layer(matrix, frame);
  frame.ExpectArgs(2);
  const std::optional<abi::MatrixRange> range = layer.Proxy().GetCoordinateRange(kValueAxis);
  if (!range) return frame.SetReturnInt(kNotDone);
  frame.SetArgDouble(0, range->from);
  frame.SetArgDouble(1, range->to);
  return frame.SetReturnInt(kDone);
}

Error SetRange(CBoundMatrix& matrix, CCallFrame& frame) {
  const BoundLayer layer(matrix, frame);
  frame.ExpectArgs(2);
  const TrimSide side = frame.GetArgInt(0) != 0 ? TrimSide::Leading : TrimSide::Trailing;
  layer.Slot().ApplyRange(side, frame.GetArgInt(1));
  return Error::None;
}

constexpr MethodEntry kBoundEntries[] = {
    Method<&CDataObject::AttachMethod>("Attach"),
    Method<&CDataObject::DetachMethod>("Detach"),
    Method<GetEdge<&Box::xFrom>>("GetXFrom"),
    Method<GetEdge<&Box::yFrom>>("GetYFrom"),
    Method<GetEdge<&Box::xTo>>("GetXTo"),
    Method<GetEdge<&Box::yTo>>("GetYTo"),
    Method<SetEdge<&Box::xFrom>>("SetXFrom"),
    Method<SetEdge<&Box::yFrom>>("SetYFrom"),
    Method<SetEdge<&Box::xTo>>("SetXTo"),
    Method<SetEdge<&Box::yTo>>("SetYTo"),
    Method<IsAttached>("IsAttached"),
    Method<SetRange>("SetRange"),
    Method<IndexToCoordinate<&Grid::x>>("ColumnToX"),
    Method<IndexToCoordinate<&Grid::y>>("RowToY"),
    Method<SetValueAtXY>("SetValueAtXY"),
    Method<GetValueAtXY>("GetValueAtXY"),
    Method<SetLayerFlag>("SetLayerFlag"),
    Method<SetHostRange>("SetHostRange"),
    Method<GetHostRange>("GetHostRange"),
    Method<GetName>("GetName"),
    Method<GetProfile>("GetProfile"),
    Method<InterpolateAt>("InterpolateAt"),
};

}  // namespace
}  // namespace methods

constexpr MemberTable CBoundMatrix::kMembers{methods::kBoundEntries, &CMatrixBase::kMembers};

}  // namespace kavolt::value
