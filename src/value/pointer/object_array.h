// CObjectArray, the pointer variables of Kavolt C: a pointer or an array of them, each to another
// value or an element of it, or to an address where the pointer is typed.
#pragma once

#include <memory>
#include <vector>

#include "value/module.h"
#include "value/pointer/multi_dim_array.h"

namespace kavolt::value {

// A pointer variable, or an array of them. An untyped pointer refers to another value or to an
// element of it; one that is declared with an element type holds an address.
//
// In a subscript the first index picks the pointer of an array, the next is added to the position
// pointed at, and the rest go on into the value there. With no offset, the pointer itself is meant.
class CObjectArray final : public CScriptNuboObject {
 public:
  // A count of 0 gives a single pointer.
  CObjectArray(const ObjectRef* first, std::int32_t count);

  Error SetDeclaration(Declaration declaration) override;
  bool IsTyped() const override;

  // The members of what a single pointer points at.
  const MemberTable* Members() const override;
  Error Invoke(MemberBody body, CCallFrame& frame) noexcept override;

  Error SetObject(CScriptNuboObject* object) override;
  Error SetPointer(void* address) override { return AttachAddress(address, {}); }
  Error AttachAddress(void* address, const Subscript& at) override;
  bool AttachVariantInt(const Variant& source, std::int32_t& cell) override;

  // From now on the pointers live in `cells`, an array of `count` pointers (0 for a single one).
  Error Attach(void* cells, std::int32_t count) override;
  Error ClearData() override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;
  std::optional<std::string_view> LockText(const Subscript& at) const override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error ResolveSubscript(SourceRun& out, const Subscript& at) override;
  Error ResolveSubscript2(SourceBlock& out, const Subscript& at) override;
  Error SetSubscriptSize(std::int32_t size, const Subscript& at) override;

  // The address that is pointed at; GetDataPtr gives that of the pointer.
  Error LockElement(void*& out, std::int32_t size, const Subscript& at) override;
  Error UnlockElement(const Subscript& at) override;
  Error GetDataPtr(void*& out, const Subscript& at) override;

  Error GetElementRef(ObjectRef& out, const Subscript& at) override;
  Error GetPointerItem(ObjectRef& out, const Subscript& at) override;
  Error Dereference(ObjectRef& ref) override;
  Error ComparePointer(const ObjectRef& other, PointerRelation& out) override;

  Error MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) override;
  Error ReadFromBuffer(const NativeArgument& value, const Subscript& at) override;
  Error GetScalarRaw(NativeArgument& out) override;

  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Variant* GetElementArray(const Subscript& at) override;
  Error GetElementDispatch(void*& out, const Subscript& at) const override;

  bool FormatText(std::string& text) const override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  bool GetItemText(std::string& text, std::int32_t index) const override;
  std::int32_t GetDisplayCount() const override;

 private:
  // A reference, or else an owned element object that wraps an address.
  struct Item {
    ObjectRef ref;
    std::unique_ptr<CMultiDimArrayValue> element;

    void* Address() const { return element != nullptr ? element->Base() : nullptr; }
    bool IsNull() const { return ref.object == nullptr && Address() == nullptr; }
  };

  // Where a subscript leads. Without a target it names a pointer: the item itself, or the one that
  // `at` picks in the tables of a typed item.
  struct Place {
    std::size_t item = 0;
    CScriptNuboObject* target = nullptr;
    Subscript at = {};
  };

  // These refuse a subscript that leads nowhere.
  Place ResolveItem(const Subscript& at) const;
  Place ResolveTyped(std::size_t item, const Subscript& rest) const;
  Place ResolveUntyped(std::size_t item, const Subscript& rest) const;

  // Runs `onTarget` with the target and its subscript, or else `onPointer` with the place.
  template <class OnTarget, class OnPointer>
  Error Dispatch(const Subscript& at, OnTarget onTarget, OnPointer onPointer) const;
  template <class OnTarget>
  Error OnlyOnTarget(const Subscript& at, OnTarget onTarget) const;

  // Made on first use.
  CMultiDimArrayValue& ElementObject(std::size_t item);

  Subscript LockedSubscript(Subscript at) const;
  void* AddressAt(const Place& place) const;
  bool PointsAtText() const;
  Error ReadPointer(ElementOut out, const Place& place) const;
  Error PointerVariant(Variant& out, const Place& place) const;

  // The operators on the pointer itself (pointer_operators.cpp).
  Error OperateOnPointer(const Place& place, OperatorWord op, const ObjectRef& operand,
                         OperatorOptions& options);
  Error AssignItem(const Place& place, const ObjectRef& source);
  Error AssignPointer(const Place& place, const ObjectRef& source);
  Error AssignBase(const Place& place, const ObjectRef& source, std::uint32_t steps);
  Error AdvanceItem(const Place& place, std::int32_t delta);
  PointerRelation Relate(const Place& place, const ObjectRef& other) const;

  std::vector<Item> items_;
  bool indexed_;
  Declaration declaration_;
  mutable int following_ = 0;  // the operations under way, to notice a cycle of pointers
};

// The address of the data that a reference names. Refuses if it has none.
void* AddressOf(const ObjectRef& source);

}  // namespace kavolt::value
