// A series' block as an argument of a matrix method.
#pragma once

#include <optional>

#include "value/matrix/plane/plane.h"
#include "value/series/vector_block.h"

namespace kavolt::value {

// The block of a series that a matrix method is given, read and written as a plane.
class VectorArgument {
 public:
  // None unless the argument is a series of one of these families. One element of a series is
  // refused, since the methods need a whole block.
  static std::optional<VectorArgument> Find(const CCallFrame& frame, int i,
                                            TypeCode families = type::kAnySeries);
  static VectorArgument Get(const CCallFrame& frame, int i, TypeCode families = type::kAnySeries);

  const VectorBlock& Block() const { return block_; }
  ElementType Type() const { return block_.ElementCode(); }

  // A copy in one row.
  CBuffer2D Read(ElementType type) const;
  // The block becomes the elements of the plane, converted, row after row.
  void Assign(const PlaneView& plane) const;

 private:
  explicit VectorArgument(VectorBlock block) : block_(block) {}

  VectorBlock block_;
};

}  // namespace kavolt::value
