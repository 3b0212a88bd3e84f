// Single cells, and runs of them. These are sent once a row or a run, so they neither allocate nor
// look a name up.

#include <cmath>

#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

bool ReadNumber(Core&, const Dataset& dataset, abi::CellValue& cell) {
  cell.value = dataset.Number(cell.row);
  return !IsMissing(cell.value);
}

bool WriteNumber(Core&, Dataset& dataset, const abi::CellValue& cell) {
  return dataset.SetNumber(cell.row, cell.value);
}

bool WriteNumbers(Core&, Dataset& dataset, const abi::CellRun& run) {
  if (run.count < 0 || (run.count > 0 && run.values == nullptr)) return false;
  return dataset.SetNumbers(run.first, {run.values, static_cast<std::size_t>(run.count)});
}

bool ReadX(Core&, const Dataset& dataset, abi::CellPoint& point) {
  point.x = dataset.X(point.row);
  return !IsMissing(point.x);
}

bool ReadPoint(Core& core, const Dataset& dataset, abi::CellPoint& point) {
  point.y = dataset.Number(point.row);
  return ReadX(core, dataset, point) && !IsMissing(point.y);
}

// An implicit x cannot be written, so there the point must agree with it.
bool WritePoint(Core&, Dataset& dataset, const abi::CellPoint& point) {
  Dataset* x = dataset.XDataset();
  if (dataset.IsMasked(point.row)) return false;
  if (x != nullptr ? !x->SetNumber(point.row, point.x) : point.x != dataset.X(point.row)) {
    return false;
  }
  return dataset.SetNumber(point.row, point.y);
}

// Interpolates on the first segment between neighbouring points that spans x.
bool ReadValueAtX(Core& core, const Dataset& dataset, abi::CellPoint& wanted) {
  std::optional<abi::CellPoint> previous;
  for (abi::CellPoint point{.row = dataset.Rows().first}; point.row < dataset.Rows().end;
       ++point.row) {
    if (!ReadPoint(core, dataset, point)) continue;
    if (point.x == wanted.x) {
      wanted.y = point.y;
      return true;
    }
    if (previous && (previous->x < wanted.x) != (point.x < wanted.x)) {
      wanted.y =
          std::lerp(previous->y, point.y, (wanted.x - previous->x) / (point.x - previous->x));
      return true;
    }
    previous = point;
  }
  return false;
}

bool SwapRows(Core&, Dataset& dataset, const abi::RowPair& rows) {
  return dataset.SwapRows(rows.a, rows.b);
}

bool WriteText(Core&, Dataset& dataset, const abi::CellText& cell) {
  return cell.text != nullptr && dataset.SetText(cell.row, cell.text);
}

bool ReadText(Core&, const Dataset& dataset, const abi::CellTextBuffer& cell) {
  return dataset.Rows().Contains(cell.row) &&
         platform::CopyToTextBuffer(dataset.Text(cell.row), cell.buffer);
}

}  // namespace

void AddCellRequests(RequestTable& table) {
  using abi::Request;
  table.Add<ReadNumber>(Request::ReadNumber);
  table.Add<ReadNumber>(Request::ReadNumberAlt1);
  table.Add<ReadNumber>(Request::ReadNumberAlt2);
  table.Add<WriteNumber>(Request::WriteNumber);
  table.Add<WriteNumber>(Request::WriteNumberAlt1);
  table.Add<WriteNumber>(Request::WriteNumberAlt2);
  table.Add<WriteNumbers>(Request::WriteNumbers);
  table.Add<ReadX>(Request::ReadX);
  table.Add<ReadPoint>(Request::ReadPoint);
  table.Add<WritePoint>(Request::WritePoint);
  table.Add<ReadValueAtX>(Request::ReadValueAtX);
  table.Add<SwapRows>(Request::SwapRows);
  table.Add<WriteText>(Request::WriteText);
  table.Add<ReadText>(Request::ReadText);
}

}  // namespace kavolt::core
