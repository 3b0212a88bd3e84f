// The local matrix, which owns its elements.
#pragma once

#include <optional>
#include <vector>

#include "value/matrix/typed_matrix.h"

namespace kavolt::value {

// A matrix that owns its elements.
class CLocalMatrix final : public CTypedMatrix {
 public:
  // The value that the matrix was copied from and writes itself back to. It is not owned.
  struct SourceLink {
    ObjectRef source;
    Shape shape;  // of layer 0 when the link was made
  };

  // A count of 0 makes one layer, which subscripts do not name.
  CLocalMatrix(ElementType type, int layerCount);

  // Copies what the source reference in argument 0 refers to, and links it if argument 1 says so.
  void InitFromSourceForm(const CCallFrame& frame);
  const std::optional<SourceLink>& Link() const { return link_; }
  Error CommitToSource() override;

  std::int32_t GetCount() const override { return static_cast<std::int32_t>(layers_.size()); }
  PlaneView GetPlaneBuffer(int layer) const override { return layers_[layer]; }
  Error Resize(int layer, Shape shape) override;
  Error Replace(int layer, CBuffer2D plane) override;
  Error Empty(int layer) override;

 private:
  std::vector<CBuffer2D> layers_;
  std::optional<SourceLink> link_;
};

}  // namespace kavolt::value
