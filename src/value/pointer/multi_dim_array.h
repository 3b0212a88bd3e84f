// What a typed pointer reaches, through tables of pointers.
#pragma once

#include <cstddef>
#include <vector>

#include "value/module.h"

namespace kavolt::value {

// What a typed pointer reaches: p[i] is an element at the base, p[i][j] goes through one table of
// pointers and p[i][j][k] through two. As in C it knows no extents, so the script answers for every
// index; only a null pointer is noticed.
class CMultiDimArrayValue final : public CScriptNuboObject {
 public:
  // The element types from bool to complex, and void, whose elements are bytes.
  static bool Serves(TypeCode code);

  explicit CMultiDimArrayValue(TypeCode code) : CScriptNuboObject(code) {}
  CMultiDimArrayValue(const CMultiDimArrayValue&) = delete;
  CMultiDimArrayValue& operator=(const CMultiDimArrayValue&) = delete;

  void* Base() const { return *cell_; }

  // The cell that holds the base pointer. It is the object's own until another is given.
  void** GetBaseCell() const { return cell_; }
  void SetDataCell(void** cell);

  const MemberTable* Members() const override;

  // An array of pointers gets cells of its own unless it has a base already.
  Error SetDeclaration(Declaration declaration) override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error ResolveSubscript(SourceRun& out, const Subscript& at) override;
  Error ResolveSubscript2(SourceBlock& out, const Subscript& at) override;
  Error Clone(ValuePtr& out) override;

  Error LockElement(void*& out, std::int32_t /*size*/, const Subscript& at) override {
    return GetPartialAddress(out, at);
  }
  Error UnlockElement(const Subscript& /*at*/) override { return Error::None; }
  Error GetDataPointer(void*& out) const override;
  Error GetPartialAddress(void*& out, const Subscript& at) const override;
  Error AttachData(void* data, std::int32_t count) override;
  Error AttachPointer(void* data, const Subscript& at) override;
  Error AdvanceData(std::int32_t elements) override;

  Error MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) override;

  bool GetDisplayString(std::string& text, std::int32_t index) const override;
  bool RequestTypeInfo(std::string& text) const override;

 private:
  static constexpr int kMaxDepth = 2;

  TypeCode ElementType() const {
    return GetTypeCode() == type::kVoid ? type::kByte : GetTypeCode();
  }

  // The cell that the first `levels` indices lead to; null if a table on the way is missing.
  void** CellAt(const Subscript& at, int levels) const;

  // Runs `use` on a copy of the element, which is stored back if `use` succeeds in changing it.
  template <class Use>
  Error WithElement(const Subscript& at, Use use) const;

  void* base_ = nullptr;
  void** cell_ = &base_;
  int depth_ = 0;
  std::vector<void*> ownedCells_;
};

}  // namespace kavolt::value
