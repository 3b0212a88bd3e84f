// The operators that act on a pointer itself: assignment, arithmetic and comparison.

#include <algorithm>
#include <functional>
#include <utility>

#include "value/element/operators.h"
#include "value/pointer/object_array.h"

namespace kavolt::value {
namespace {

constexpr std::uint32_t Form(OpCode code, std::uint32_t flags = 0) {
  return OperatorWord(code, flags).Bits();
}

std::int32_t IntegerOperand(const ObjectRef& operand, OperatorWord op) {
  Require(operand.object != nullptr, Error::Failed);
  std::int32_t value = 0;
  Check(LoadOperand(value, operand, op));
  return value;
}

template <class T>
PointerRelation RelationOf(T a, T b) {
  if (a == b) return PointerRelation::Same;
  return std::less<T>()(a, b) ? PointerRelation::Before : PointerRelation::After;
}

// Positions are ordered only within one row of one value.
PointerRelation CompareRefs(ObjectRef a, const ObjectRef& b) {
  if (a == b) return PointerRelation::Same;
  if (a.subscript.IsEmpty() || a.subscript.Count() != b.subscript.Count())
    return PointerRelation::Unrelated;
  const std::int32_t position = a.subscript.Last();
  a.subscript.SetLast(b.subscript.Last());
  return a == b ? RelationOf(position, b.subscript.Last()) : PointerRelation::Unrelated;
}

Error Decide(PointerRelation relation, OpCode code, OperatorOptions& options) {
  const bool asksForOrder = code != OpCode::Equal && code != OpCode::NotEqual;
  if (asksForOrder && relation == PointerRelation::Unrelated) return Error::Failed;
  const std::int32_t sign = relation == PointerRelation::Same     ? 0
                            : relation == PointerRelation::Before ? -1
                                                                  : 1;
  const std::optional<bool> holds = CompareElements(sign, 0, code);
  if (!holds) return Error::Failed;
  options.holds = *holds;
  return Error::None;
}

}  // namespace

Error CObjectArray::OperateOnPointer(const Place& place, OperatorWord op, const ObjectRef& operand,
                                     OperatorOptions& options) {
  using Word = OperatorWord;
  ObjectRef source = operand;
  Check(ResolveReference(source));
  if (op.Has(Word::kToBase)) return AssignBase(place, source, op.Bits() & (Word::kToBase - 1));
  if (op.IsComparison()) return Decide(Relate(place, source), op.Code(), options);

  const auto attach = [&](void* address) {
    return ElementObject(place.item).AttachPointer(address, place.at);
  };
  switch (op.Bits() & ~Word::kUnaryFlags) {
    case Form(OpCode::PointAt):
      return AssignItem(place, source);
    case Form(OpCode::Assign):
      return AssignPointer(place, source);
    case Form(OpCode::Assign, Word::kFromArray):
      return AssignPointer(place, {source.object, 0});
    case Form(OpCode::Assign, Word::kFromElement):
    case Form(OpCode::Assign, Word::kIntoTable):
    case Form(OpCode::TakeAddress):
    case Form(OpCode::TakeArrayAddress):
    case Form(OpCode::TakeTextAddress):
      return attach(AddressOf(source));
    case Form(OpCode::Add):
      return AdvanceItem(place, IntegerOperand(source, op));
    case Form(OpCode::Subtract):
      return AdvanceItem(
          place, ApplyUnaryFlags(IntegerOperand(source, op), {OpCode::Assign, Word::kNegate}));
    case Form(OpCode::Increment):
      return AdvanceItem(place, 1);
    case Form(OpCode::Decrement):
      return AdvanceItem(place, -1);
    // An int cannot hold an address of this machine, so only the null pointer can be made from one.
    case Form(OpCode::AddressFromInteger):
    case Form(OpCode::ObjectFromInteger):
      return IntegerOperand(source, op) == 0 ? AssignItem(place, {}) : Error::Failed;
    default:
      return Error::Failed;
  }
}

// p = &source
Error CObjectArray::AssignItem(const Place& place, const ObjectRef& source) {
  if (!IsTyped()) {
    items_[place.item] = {.ref = source};
    return Error::None;
  }
  void* address = nullptr;
  const bool pointsAtPointer = declaration_.Depth() > 0 && source.object != nullptr &&
                               source.object->GetTypeCode() == type::kPointer;
  if (pointsAtPointer) {
    Check(source.object->GetDataPtr(address, source.subscript));
  } else {
    address = AddressOf(source);
  }
  return ElementObject(place.item).AttachPointer(address, place.at);
}

// p = source, where the source is another pointer or stands for its own address.
Error CObjectArray::AssignPointer(const Place& place, const ObjectRef& source) {
  if (IsTyped()) {
    void* address = AddressOf(source);
    return ElementObject(place.item).AttachPointer(address, place.at);
  }
  Item assigned;
  if (const auto* pointer = dynamic_cast<const CObjectArray*>(source.object)) {
    const Place from = pointer->ResolveItem(source.subscript);
    const Item& item = pointer->items_[from.item];
    if (item.element == nullptr) {
      assigned.ref = from.target != nullptr ? ObjectRef{from.target, from.at} : item.ref;
    } else {
      assigned.element = std::make_unique<CMultiDimArrayValue>(item.element->GetTypeCode());
      assigned.element->AttachData(AddressOf(source), 0);
    }
  } else if (source.object != nullptr) {
    Check(source.object->GetRef(assigned.ref, source.subscript));
  }
  items_[place.item] = std::move(assigned);
  return Error::None;
}

// p = (Base*)source, where each object's tag is its base object.
Error CObjectArray::AssignBase(const Place& place, const ObjectRef& source, std::uint32_t steps) {
  Require(source.object != nullptr, Error::Failed);
  ObjectRef reached;
  Check(source.object->GetPointerItem(reached, source.subscript));
  for (; steps > 0; --steps) {
    Require(reached.object != nullptr && reached.object->GetTag() != nullptr, Error::Failed);
    reached.object = reached.object->GetTag();
  }
  // An element object ends with the pointer that owns it, so no reference to it may be kept.
  Require(dynamic_cast<CMultiDimArrayValue*>(reached.object) == nullptr, Error::Failed);
  return AssignItem(place, reached);
}

Error CObjectArray::AdvanceItem(const Place& place, std::int32_t delta) {
  Item& item = items_[place.item];
  if (item.element != nullptr)
    return place.at.IsEmpty() ? item.element->AdvanceData(delta) : Error::Failed;
  Subscript& position = item.ref.subscript;
  if (position.IsEmpty() || !std::in_range<std::int32_t>(std::int64_t{position.Last()} + delta))
    return Error::Failed;
  position.SetLast(position.Last() + delta);
  return Error::None;
}

// The null pointer comes before every other.
PointerRelation CObjectArray::Relate(const Place& place, const ObjectRef& other) const {
  const ObjectRef& ref = items_[place.item].ref;
  void* address = AddressAt(place);
  ObjectRef otherRef;
  void* otherAddress = nullptr;
  if (other.object != nullptr) {
    const auto* pointer = dynamic_cast<const CObjectArray*>(other.object);
    Require(pointer != nullptr, Error::Failed);
    const Place otherPlace = pointer->ResolveItem(other.subscript);
    Require(otherPlace.target == nullptr, Error::Failed);
    otherRef = pointer->items_[otherPlace.item].ref;
    otherAddress = pointer->AddressAt(otherPlace);
  }
  const bool isSet = ref.object != nullptr || address != nullptr;
  const bool otherIsSet = otherRef.object != nullptr || otherAddress != nullptr;
  if (!isSet || !otherIsSet) return RelationOf(isSet, otherIsSet);
  Require((address == nullptr) == (otherAddress == nullptr), Error::Failed);
  return address != nullptr ? RelationOf(address, otherAddress) : CompareRefs(ref, otherRef);
}

Error CObjectArray::ComparePointer(const ObjectRef& other, PointerRelation& out) {
  const auto* pointer = dynamic_cast<const CObjectArray*>(other.object);
  const auto same = [](const Item& a, const Item& b) {
    return a.ref == b.ref && a.Address() == b.Address();
  };
  out = PointerRelation::Unrelated;
  if (pointer != nullptr && std::ranges::equal(items_, pointer->items_, same)) {
    out = PointerRelation::Same;
  } else if (items_.size() == 1 && items_[0].ref.object != nullptr) {
    if (pointer == nullptr) out = CompareRefs(items_[0].ref, other);
    if (pointer != nullptr && pointer->items_.size() == 1)
      out = CompareRefs(items_[0].ref, pointer->items_[0].ref);
  }
  return Error::None;
}

}  // namespace kavolt::value
