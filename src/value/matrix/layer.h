// One layer of a matrix, as the methods and operators work on it. What fails ends the caller with a
// Refusal.
#pragma once

#include <optional>

#include "value/matrix/typed_matrix.h"

namespace kavolt::value {

class Layer {
 public:
  // The subscript is empty for layer 0, or the index of a layer that exists.
  Layer(CTypedMatrix& matrix, const Subscript& at);

  // None if the argument is no matrix.
  static std::optional<Layer> FindArgument(const CCallFrame& frame, int i);
  static Layer Argument(const CCallFrame& frame, int i);
  // Of this element type, or else refused with `mismatch`.
  static Layer Argument(const CCallFrame& frame, int i, ElementType type,
                        Error mismatch = Error::ElementType);

  CTypedMatrix& Matrix() const { return *matrix_; }
  int Index() const { return index_; }
  ElementType Type() const { return matrix_->Type(); }
  friend bool operator==(const Layer&, const Layer&) = default;

  // The elements, if any, of a layer that is allocated.
  PlaneView View() const;
  // The elements of a layer that has some.
  PlaneView Data() const;

  // Makes the plane the layer's content, converted to its type. A method builds its result aside
  // and stores it last, so it may write over its own source and changes nothing when it fails.
  void Store(CBuffer2D plane) const;
  // The same, except that a plane without elements is not refused but empties the layer.
  void StoreOrEmpty(CBuffer2D plane) const;

  // When the layer grows both ways, the element at the old last row and column is repeated over the
  // rectangle from there to the new ones.
  void ResizeFill(Shape shape) const;

  void NotifyChanged() const { matrix_->NotifyChanged(index_); }

 private:
  CTypedMatrix* matrix_;
  int index_;
};

// The elements of a layer for a change in place, which is announced when the guard ends.
class CLayerViewGuard : public PlaneView {
 public:
  explicit CLayerViewGuard(const Layer& layer) : PlaneView(layer.View()), layer_(layer) {}
  CLayerViewGuard(const CLayerViewGuard&) = delete;
  CLayerViewGuard& operator=(const CLayerViewGuard&) = delete;
  ~CLayerViewGuard() { layer_.NotifyChanged(); }

 private:
  Layer layer_;
};

// Refuses a shape that has no elements or too many.
Shape ValidShape(std::int64_t rows, std::int64_t cols);

}  // namespace kavolt::value
