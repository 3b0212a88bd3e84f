#include "value/binding/host_matrix_proxy.h"

#include "abi/missing.h"
#include "value/element/numeric.h"
#include "value/module.h"

namespace kavolt::value {

std::optional<abi::CellKind> CHostMatrixProxy::QueryKind() const {
  if (!IsBound()) return std::nullopt;
  const int kind = Host().Send<int>(abi::Request::GetMatrixKind, nullptr, GetName());
  return kind >= 0 ? std::optional(static_cast<abi::CellKind>(kind)) : std::nullopt;
}

bool CHostMatrixProxy::SetDims(int rows, int columns) {
  const abi::MatrixSizeSetting setting{.columns = columns, .rows = rows};
  return Request(abi::Request::SetMatrixSize, &setting);
}

std::optional<abi::MatrixCoordinates> CHostMatrixProxy::GetCoordinates() const {
  abi::MatrixCoordinates coordinates;
  if (!Request(abi::Request::GetMatrixCoordinates, &coordinates)) return std::nullopt;
  return coordinates;
}

bool CHostMatrixProxy::SetCoordinates(const abi::MatrixCoordinates& coordinates) {
  return Request(abi::Request::SetMatrixCoordinates, &coordinates);
}

std::optional<abi::MatrixRange> CHostMatrixProxy::GetCoordinateRange(int axis) const {
  abi::MatrixRange range;
  const abi::Word access = abi::Word{axis} << abi::MatrixRange::kAxisShift;
  if (!Request(abi::Request::ExchangeMatrixRange, &range, access)) return std::nullopt;
  return range;
}

bool CHostMatrixProxy::SetCoordinateRange(abi::MatrixRange range, bool redraw, int axis) {
  using abi::MatrixRange;
  if (IsMissing(range.from) || IsMissing(range.to) || TolerantlyEqual(range.from, range.to))
    return false;
  const abi::Word access = abi::Word{axis} << MatrixRange::kAxisShift | MatrixRange::kWrite |
                           (redraw ? MatrixRange::kRedraw : 0);
  return Request(abi::Request::ExchangeMatrixRange, &range, access);
}

int CHostMatrixProxy::Trim(TrimSide side, std::int32_t options) {
  return CDataset::Trim(side, options & abi::TrimOptions::kWholePoints);
}

void CHostMatrixProxy::OnStorageChanged() {
  size_ = {};
  Request(abi::Request::GetMatrixSize, &size_);
}

bool CHostMatrixProxy::Request(abi::Request request, const void* data, abi::Word argument) const {
  if (!IsBound() || Host().Send(abi::Request::AttachMatrix, GetName(), GetName()) <= 0)
    return false;
  const bool done = Host().Ask(request, argument, data);
  Host().Send(abi::Request::DetachMatrix, nullptr, GetName());
  return done;
}

}  // namespace kavolt::value
