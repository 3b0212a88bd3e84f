// The script methods that only a matrix bound to the core has.
#pragma once

#include "value/matrix/bound_matrix.h"
#include "value/matrix/sampling/interpolation.h"

namespace kavolt::value::methods {

// The layer that a call selects, which is bound.
class BoundLayer {
 public:
  BoundLayer(CBoundMatrix& matrix, const CCallFrame& frame, Error noSuchLayer = Error::OutOfRange,
             Error unbound = Error::Refused);

  int Index() const { return index_; }
  CDatasetSlot& Slot() const { return matrix_.Slot(index_); }
  CHostMatrixProxy& Proxy() const { return *matrix_.Proxy(index_); }

  // Asked of the core each time.
  abi::MatrixCoordinates Coordinates() const;
  Grid GetGrid() const;

 private:
  CBoundMatrix& matrix_;
  int index_;
};

Error InterpolateAt(CBoundMatrix& matrix, CCallFrame& frame);
Error GetProfile(CBoundMatrix& matrix, CCallFrame& frame);

}  // namespace kavolt::value::methods
