#include "value/matrix/bound_matrix.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "value/matrix/plane/geometry.h"

namespace kavolt::value {

CBoundMatrix::CBoundMatrix(ElementType type, int layerCount)
    : CTypedMatrix(type | type::kBoundMatrix, layerCount != 0), slots_(std::max(layerCount, 1)) {}

bool CBoundMatrix::AttachByHostName(std::string_view name, std::int32_t layer) {
  return DetachBlock(layer) && AttachByNameOrColumn(name, 0, layer);
}

bool CBoundMatrix::AttachByNameOrColumn(std::string_view name, std::int32_t /*column*/,
                                        std::int32_t layer) {
  if (!HasLayer(layer) || Slot(layer).IsUsable()) return false;
  auto proxy = std::make_unique<CHostMatrixProxy>();
  if (!proxy->AttachByName(name) || !proxy->QueryKind()) return false;
  return Slot(layer).Attach(std::move(proxy), static_cast<abi::CellKind>(GetHostTypeIndex(Type())));
}

bool CBoundMatrix::DetachBlock(std::int32_t layer) {
  if (HasLayer(layer)) Slot(layer).Reset();
  return true;
}

CHostMatrixProxy* CBoundMatrix::Proxy(int layer) const {
  return static_cast<CHostMatrixProxy*>(Slot(layer).Dataset());
}

bool CBoundMatrix::IsElementValid(const Subscript& at) const {
  const int layer = GetSingleIndex(at);
  return HasLayer(layer) && IsLayerAllocated(layer);
}

PlaneView CBoundMatrix::GetPlaneBuffer(int layer) const {
  CDatasetSlot& slot = Slot(layer);
  if (const CHostMatrixProxy* proxy = Proxy(layer); proxy != nullptr && !slot.HasCellHeaders()) {
    const Shape shape{proxy->GetDim1(), proxy->GetDim2()};
    // The cells are also a dataset, which somebody may have cut short.
    if (std::cmp_less_equal(shape.Count(), slot.Cells().count)) return {slot.Data(), shape, Type()};
  }
  return {nullptr, {-1, -1}, Type()};
}

Error CBoundMatrix::Resize(int layer, Shape shape) {
  if (!HasLayer(layer)) return Error::Failed;
  CHostMatrixProxy* proxy = Proxy(layer);
  if (proxy == nullptr) return Error::Refused;
  if (shape.IsEmpty()) return Error::Failed;
  if (GetShape(layer) == shape) return Error::None;
  if (!proxy->SetDims(shape.rows, shape.cols)) return Error::Failed;
  NotifyChanged(layer);
  return Slot(layer).RefreshData() && GetShape(layer) == shape ? Error::None : Error::Failed;
}

Error CBoundMatrix::Replace(int layer, CBuffer2D plane) {
  const Error error = Resize(layer, plane.View().shape);
  if (!Failed(error)) CopyElements(plane, GetPlaneBuffer(layer));
  return error;
}

Error CBoundMatrix::ClearData() {
  for (int layer = 0; layer < GetCount(); ++layer) {
    std::ranges::fill(GetPlaneBuffer(layer).Bytes(), std::byte{0});
    NotifyChanged(layer);
  }
  SetAssigned(false);
  return Error::None;
}

void CBoundMatrix::NotifyChanged(std::int32_t layer) {
  if (!IsMultiLayer()) layer = 0;
  if (HasLayer(layer)) Slot(layer).MarkModified();
}

}  // namespace kavolt::value
