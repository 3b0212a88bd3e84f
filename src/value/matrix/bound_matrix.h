// The bound matrix, over matrices of the core.
#pragma once

#include <string_view>
#include <vector>

#include "value/binding/dataset_slot.h"
#include "value/binding/host_matrix_proxy.h"
#include "value/matrix/sampling/host_spline.h"
#include "value/matrix/typed_matrix.h"

namespace kavolt::value {

// A matrix whose layers are matrices of the core, read and written in the core's own memory.
class CBoundMatrix final : public CTypedMatrix {
 public:
  // A count of 0 makes one layer, which subscripts do not name.
  CBoundMatrix(ElementType type, int layerCount);

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  bool AttachByHostName(std::string_view name, std::int32_t layer) override;
  bool AttachByNameOrColumn(std::string_view name, std::int32_t column,
                            std::int32_t layer) override;
  bool DetachBlock(std::int32_t layer) override;

  // These two need a layer that exists. The proxy is null while the layer is not bound.
  CDatasetSlot& Slot(int layer) const { return slots_[layer]; }
  CHostMatrixProxy* Proxy(int layer) const;
  HostSpline& Spline() { return spline_; }

  std::int32_t GetCount() const override { return static_cast<std::int32_t>(slots_.size()); }
  bool IsLayerAllocated(int layer) const override { return !GetPlaneBuffer(layer).IsEmpty(); }
  bool IsElementValid(const Subscript& at) const override;
  PlaneView GetPlaneBuffer(int layer) const override;
  Error Resize(int layer, Shape shape) override;
  Error Replace(int layer, CBuffer2D plane) override;
  Error ClearData() override;
  void NotifyChanged(std::int32_t layer) override;

 private:
  mutable std::vector<CDatasetSlot> slots_;  // Reading may renew a slot's loan.
  HostSpline spline_;
};

}  // namespace kavolt::value
