// Copying a rectangle of elements between a layer and another matrix or a worksheet.

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "value/binding/dataset.h"
#include "value/matrix/methods/methods.h"
#include "value/matrix/plane/conversion.h"
#include "value/matrix/plane/geometry.h"

namespace kavolt::value::methods {
namespace {

// The corners of a rectangle, from the four arguments after the first.
struct Corners {
  static Corners RowsFirst(const CCallFrame& frame) {
    return {{frame.GetArgInt(1), frame.GetArgInt(2)}, {frame.GetArgInt(3), frame.GetArgInt(4)}};
  }
  static Corners ColumnsFirst(const CCallFrame& frame) {
    return {{frame.GetArgInt(3), frame.GetArgInt(1)}, {frame.GetArgInt(4), frame.GetArgInt(2)}};
  }

  Cell first;
  Cell last;
};

Error ReturnDone(CCallFrame& frame, bool done) {
  return frame.SetReturnInt(done ? kDone : kNotDone);
}

bool WriteToWorksheet(const PlaneView& block, const ObjectRef& worksheet) {
  const int sheet = GetSingleIndex(worksheet.subscript);
  const auto [rows, cols] = block.shape;
  if (sheet < 0 || !worksheet.object->PrepareBlock(sheet, rows - 1, cols - 1)) return false;

  std::deque<CNamedDataset> columns;
  for (int col = 0; col < cols; ++col) {
    const std::optional<std::string> name = worksheet.object->GetTextAt(sheet, col);
    if (!name || !columns.emplace_back(*name).IsBound()) return false;
  }
  bool isComplete = true;
  for (int col = 0; col < cols; ++col) {
    for (int row = 0; row < rows; ++row)
      isComplete &= columns[col].SetValue(row, RealAt(block, {row, col}));
  }
  return isComplete;
}

Error CopyBlockTo(const Layer& layer, CCallFrame& frame, Corners corners, ObjectRef worksheet) {
  const PlaneView plane = layer.Data();
  const std::optional<Region> region = Region::Within(plane.shape, corners.first, corners.last);
  if (!region) return ReturnDone(frame, false);
  CBuffer2D block = Extracted(plane, *region);
  if (worksheet.object != nullptr) return ReturnDone(frame, WriteToWorksheet(block, worksheet));

  const std::optional<Layer> target = Layer::FindArgument(frame, 0);
  const auto store = [&] {
    target->Store(std::move(block));
    return Error::None;
  };
  return ReturnDone(frame, target && !Failed(Guarded(store)));
}

// What does not fit into the layer is left out.
Error CopyBlockFrom(const Layer& layer, CCallFrame& frame, Cell place) {
  const PlaneView plane = layer.Data();
  const std::optional<Layer> source = Layer::FindArgument(frame, 0);
  if (!source || place.row < 0 || place.col < 0) return ReturnDone(frame, false);
  const PlaneView from = source->Matrix().GetPlaneBuffer(source->Index());
  if (from.IsEmpty()) return ReturnDone(frame, false);

  const Region fitting{{},
                       {std::min(from.shape.rows, plane.shape.rows - place.row),
                        std::min(from.shape.cols, plane.shape.cols - place.col)}};
  CopyRegion(PlaneAs(Extracted(from, fitting), plane.type).View(), fitting, plane, place);
  layer.NotifyChanged();
  return ReturnDone(frame, true);
}

// A last row or column that is negative or too large stands for the last one there is.
Error CopyWorksheetBlock(const Layer& layer, CCallFrame& frame, Corners corners) {
  const ObjectRef worksheet = frame.GetArgObject(0, type::kWorksheet, Error::NoBlock);
  const int sheet = GetSingleIndex(worksheet.subscript);
  Require(sheet >= 0, Error::Refused);
  const auto [first, last] = corners;
  if (first.row < 0 || first.col < 0) return ReturnDone(frame, false);
  worksheet.object->PrepareRead(sheet);
  Require(worksheet.object->GetTextAt(sheet, first.col).has_value(), Error::Refused);

  std::deque<CNamedDataset> columns;
  int endRow = 0;
  for (int col = first.col; last.col < 0 || col <= last.col; ++col) {
    const std::optional<std::string> name = worksheet.object->GetTextAt(sheet, col);
    if (!name) break;
    Require(columns.emplace_back(*name).IsBound(), Error::Refused);
    endRow = std::max(endRow, columns.back().GetUpperBound());
  }
  if (last.row >= 0 && last.row < endRow) endRow = last.row + 1;
  if (first.row >= endRow) return ReturnDone(frame, false);

  CBuffer2D block(type::kDouble, ValidShape(endRow - first.row, std::ssize(columns)));
  double* next = block.View().Elements<double>().data();
  for (int row = first.row; row < endRow; ++row) {
    for (const CNamedDataset& column : columns) *next++ = column.GetValue(row);
  }
  layer.Store(std::move(block));
  return ReturnDone(frame, true);
}

}  // namespace

Error GetBlock(const Layer& layer, CCallFrame& frame) {
  return CopyBlockTo(layer, frame, Corners::RowsFirst(frame),
                     frame.FindArgObject(0, type::kWorksheet));
}

Error GetBlockConverted(const Layer& layer, CCallFrame& frame) {
  return CopyBlockTo(layer, frame, Corners::ColumnsFirst(frame), {});
}

Error SetBlock(const Layer& layer, CCallFrame& frame) {
  if (frame.GetArgCount() == 5) return CopyWorksheetBlock(layer, frame, Corners::RowsFirst(frame));
  frame.ExpectArgs(3);
  return CopyBlockFrom(layer, frame, {frame.GetArgInt(1), frame.GetArgInt(2)});
}

Error SetBlockConverted(const Layer& layer, CCallFrame& frame) {
  return CopyBlockFrom(layer, frame, {frame.GetArgInt(2), frame.GetArgInt(1)});
}

Error CopyFromWorksheet(const Layer& layer, CCallFrame& frame) {
  return CopyWorksheetBlock(layer, frame, Corners::ColumnsFirst(frame));
}

}  // namespace kavolt::value::methods
