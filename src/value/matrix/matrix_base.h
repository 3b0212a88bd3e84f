// CMatrixBase, which every matrix derives from: layers of rows by columns, and how a subscript
// names a layer, a row, a column or an element, shared by the local and the bound matrices.
#pragma once

#include <string>

#include "value/matrix/plane/plane.h"
#include "value/series/data_object.h"

namespace kavolt::value {

// The root of the matrices: a stack of layers, each of rows by columns. On its own it has none.
class CMatrixBase : public CDataObject {
 public:
  // What a subscript names. A row or column that it leaves out is kWholeRange.
  struct Position {
    bool IsLayer() const { return cell.row == kWholeRange && cell.col == kWholeRange; }
    bool IsElement() const { return cell.row >= 0 && cell.col >= 0; }

    int layer = 0;
    Cell cell{kWholeRange, kWholeRange};
  };

  explicit CMatrixBase(TypeCode code) { SetTypeCode(code); }

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  // Whether a subscript names the layer first.
  virtual bool IsMultiLayer() const { return false; }
  bool HasLayer(int layer) const { return layer >= 0 && layer < GetCount(); }

  // These two need a layer that exists. One that is not allocated has -1 rows and columns.
  virtual bool IsLayerAllocated(int /*layer*/) const { return true; }
  virtual Shape GetShape(int /*layer*/) const { return {}; }

  // Keeps the sequence of the elements, not their rows and columns. New elements are zero. A shape
  // without elements is refused.
  virtual Error Resize(int /*layer*/, Shape /*shape*/) { return Error::NotSupported; }

  Error Locate(const Subscript& at, Position& out) const;

  bool FormatText(std::string& text) const override;
  bool GetDisplayString(std::string& text, std::int32_t index) const override;
  Error ResizeLayer(std::int32_t rows, std::int32_t columns, const Subscript& at) override;
};

}  // namespace kavolt::value
