// The matrix with elements, for every element type.
#pragma once

#include "value/matrix/matrix_base.h"

namespace kavolt::value {

// A matrix with elements, wherever they are kept. One class serves all element types: an operation
// picks the code for its type once, and then runs over the plane's own memory.
class CTypedMatrix : public CMatrixBase {
 public:
  CTypedMatrix(TypeCode code, bool isMultiLayer) : CMatrixBase(code), isMultiLayer_(isMultiLayer) {}

  ElementType Type() const { return ElementTypeOf(GetTypeCode()); }

  // These three need a layer that exists.
  virtual PlaneView GetPlaneBuffer(int layer) const = 0;
  // Gives the layer the shape and the elements of a plane of its type, or else leaves it as it is.
  virtual Error Replace(int layer, CBuffer2D plane) = 0;
  // Leaves the layer without elements, if it can be.
  virtual Error Empty(int /*layer*/) { return Error::Failed; }

  bool IsMultiLayer() const override { return isMultiLayer_; }
  Shape GetShape(int layer) const override { return GetPlaneBuffer(layer).shape; }

  // A matrix is assigned once a whole block has been stored into it by an operator.
  bool IsAssigned() const { return isAssigned_; }
  void SetAssigned(bool assigned) { isAssigned_ = assigned; }

  // Size and text.
  std::string GetTypeName() const override;
  bool FormatText(std::string& text) const override;
  Error SetSubSize(std::int32_t rows, std::int32_t columns) override;
  Error GetSubUBound(std::int32_t dimension, std::int32_t& out) const override;

  // Single elements.
  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;
  Error GetElementIntSat(std::int32_t& out, const Subscript& at) const override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  Error LockElement(void*& out, std::int32_t size, const Subscript& at) override;

  // Operators.
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error ResolveSubscript2(SourceBlock& out, const Subscript& at) override;
  Error IsUnassigned(bool& out) const override;

  // Memory, variants and their arrays.
  Error CopyDataIn(const void* source, std::int32_t rows, std::int32_t columns) override;
  Error ExportRaw(Variant& out, const Subscript& at) override;
  Error ImportRaw(const Variant& value, const Subscript& at) override;
  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Error ToSafeArray(Variant& out, const Subscript& at) override;
  Error ToSafeArrayEx(Variant& out, bool skip, std::int32_t layer) override;
  Error FromSafeArray(const Variant& value, const Subscript& at, std::int32_t rows,
                      std::int32_t columns) override;
  Error FromVariantArray(const Variant& value, const Subscript& at) override;
  Error SetFromVariant(const Variant& value, const Subscript& at);

 private:
  Error FindElement(const Subscript& at, PlaneView& element) const;

  bool isMultiLayer_;
  bool isAssigned_ = false;
};

}  // namespace kavolt::value
