// The size and the coordinates of a matrix. Most requests are about the one that is attached.

#include <cmath>

#include "core/project/project.h"
#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

Matrix* Attached(Core& core) { return core.GetProject().AttachedMatrix(); }

int AttachMatrix(Core& core, const Dataset& data) {
  core.GetProject().AttachMatrix(core.GetProject().FindMatrix(data.Name()));
  return Attached(core) != nullptr ? 1 : 0;
}

bool DetachMatrix(Core& core) {
  core.GetProject().AttachMatrix(nullptr);
  return true;
}

int GetMatrixKind(Core& core, Ignored, std::string_view name) {
  const Matrix* matrix = core.GetProject().FindMatrix(name);
  return matrix != nullptr ? static_cast<int>(matrix->Data().Kind()) : -1;
}

bool GetMatrixSize(Core& core, Ignored, abi::MatrixSize& size) {
  const Matrix* matrix = Attached(core);
  if (matrix != nullptr) size = {matrix->Rows(), matrix->Columns()};
  return matrix != nullptr;
}

bool SetMatrixSize(Core& core, Ignored, const abi::MatrixSizeSetting& size) {
  Matrix* matrix = Attached(core);
  return matrix != nullptr && matrix->Resize(size.rows, size.columns);
}

bool GetMatrixCoordinates(Core& core, Ignored, abi::MatrixCoordinates& coordinates) {
  const Matrix* matrix = Attached(core);
  if (matrix != nullptr) coordinates = matrix->Coordinates();
  return matrix != nullptr;
}

bool SetMatrixCoordinates(Core& core, Ignored, const abi::MatrixCoordinates& coordinates) {
  for (double value : {coordinates.xFrom, coordinates.yFrom, coordinates.xTo, coordinates.yTo}) {
    if (!std::isfinite(value) || IsMissing(value)) return false;
  }
  Matrix* matrix = Attached(core);
  if (matrix != nullptr) matrix->SetCoordinates(coordinates);
  return matrix != nullptr;
}

bool ExchangeMatrixRange(Core& core, abi::Word access, abi::MatrixRange& range) {
  Matrix* matrix = Attached(core);
  if (matrix == nullptr || access >> abi::MatrixRange::kAxisShift != 0) return false;
  if ((access & abi::MatrixRange::kWrite) != 0) {
    if (!std::isfinite(range.from) || !std::isfinite(range.to)) return false;
    matrix->valueRange = range;
  }
  range = matrix->valueRange.value_or(range);
  return matrix->valueRange.has_value();
}

}  // namespace

void AddMatrixRequests(RequestTable& table) {
  using abi::Request;
  table.Add<AttachMatrix>(Request::AttachMatrix);
  table.Add<DetachMatrix>(Request::DetachMatrix);
  table.Add<GetMatrixKind>(Request::GetMatrixKind);
  table.Add<GetMatrixSize>(Request::GetMatrixSize);
  table.Add<SetMatrixSize>(Request::SetMatrixSize);
  table.Add<GetMatrixCoordinates>(Request::GetMatrixCoordinates);
  table.Add<SetMatrixCoordinates>(Request::SetMatrixCoordinates);
  table.Add<ExchangeMatrixRange>(Request::ExchangeMatrixRange);
}

}  // namespace kavolt::core
