#include "value/pointer/object_array.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/text.h"
#include "platform/variant.h"
#include "value/element/convert.h"
#include "value/element/variants.h"

namespace kavolt::value {
namespace {

using Value = CScriptNuboObject;

bool Describe(const Value* target, std::string& text) {
  std::string description;
  if (target == nullptr || !target->RequestTypeInfo(description)) return false;
  text = '[' + description + ']';
  return true;
}

}  // namespace

void* AddressOf(const ObjectRef& source) {
  void* address = nullptr;
  if (source.object != nullptr) Check(source.object->LockElement(address, 0, source.subscript));
  return address;
}

CObjectArray::CObjectArray(const ObjectRef* first, std::int32_t count)
    : CScriptNuboObject(type::kPointer), items_(std::max(count, 1)), indexed_(count != 0) {
  if (first != nullptr) items_[0].ref = *first;
}

// Resolution.

CObjectArray::Place CObjectArray::ResolveItem(const Subscript& at) const {
  if (indexed_) {
    Require(!at.IsEmpty(), Error::Failed);
    Require(at[0] >= 0 && at[0] < std::ssize(items_), Error::PointerIndex);
  }
  const std::size_t item = indexed_ ? at[0] : 0;
  const Subscript rest = at.From(indexed_ ? 1 : 0);
  if (rest.IsEmpty()) return {item};
  return IsTyped() ? ResolveTyped(item, rest) : ResolveUntyped(item, rest);
}

CObjectArray::Place CObjectArray::ResolveTyped(std::size_t item, const Subscript& rest) const {
  const int depth = declaration_.Depth();
  Require(depth < Subscript::kMaxIndices && rest.Count() <= depth + 1, Error::Failed);
  if (rest.Count() <= depth) return {item, nullptr, rest};
  Require(items_[item].element != nullptr, Error::NoTarget);
  return {item, items_[item].element.get(), rest};
}

CObjectArray::Place CObjectArray::ResolveUntyped(std::size_t item, const Subscript& rest) const {
  if (items_[item].element != nullptr) return {item, items_[item].element.get(), rest};
  auto [target, position] = items_[item].ref;
  if (position.IsEmpty()) {
    Require(rest[0] == 0, Error::PointerIndex);
  } else {
    const std::int64_t last = std::int64_t{position.Last()} + rest[0];
    Require(std::in_range<std::int32_t>(last), Error::PointerIndex);
    position.SetLast(static_cast<std::int32_t>(last));
  }
  const std::optional<Subscript> merged = AppendSubscript(position, rest.From(1));
  Require(merged.has_value(), Error::Failed);
  Require(target != nullptr, Error::NoTarget);
  return {item, target, *merged};
}

// A target is always reached with fewer indices, or through a position that the pointer holds. Only
// the second can go round for ever, and no sound chain is anywhere near this long.
template <class OnTarget, class OnPointer>
Error CObjectArray::Dispatch(const Subscript& at, OnTarget onTarget, OnPointer onPointer) const {
  constexpr int kLongestChain = 64;
  if (following_ == kLongestChain) return Error::Failed;
  ++following_;
  const Error error = Guarded([&] {
    const Place place = ResolveItem(at);
    return place.target != nullptr ? onTarget(*place.target, place.at) : onPointer(place);
  });
  --following_;
  return error;
}

template <class OnTarget>
Error CObjectArray::OnlyOnTarget(const Subscript& at, OnTarget onTarget) const {
  return Dispatch(at, onTarget, [](const Place&) { return Error::NoTarget; });
}

// Declaration and attachment.

bool CObjectArray::IsTyped() const {
  return declaration_.ElementType() >= type::kVoid && declaration_.ElementType() <= type::kComplex;
}

bool CObjectArray::PointsAtText() const {
  const TypeCode element = declaration_.ElementType();
  return (element == type::kChar || element == type::kVoid) && declaration_.Depth() == 0;
}

CMultiDimArrayValue& CObjectArray::ElementObject(std::size_t item) {
  if (items_[item].element == nullptr) {
    Require(CMultiDimArrayValue::Serves(declaration_.ElementType()), Error::Failed);
    items_[item] = {.element = std::make_unique<CMultiDimArrayValue>(declaration_.ElementType())};
    items_[item].element->SetDeclaration(declaration_);
  }
  return *items_[item].element;
}

Error CObjectArray::SetDeclaration(Declaration declaration) {
  declaration_ = declaration;
  for (Item& item : items_) item.element.reset();
  return Guarded([&] {
    if (IsTyped()) ElementObject(0);
    return Error::None;
  });
}

Error CObjectArray::Attach(void* cells, std::int32_t count) {
  if (cells == nullptr || !IsValidSize(count) ||
      !CMultiDimArrayValue::Serves(declaration_.ElementType()))
    return Error::Failed;
  return Guarded([&] {
    items_.resize(std::max(count, 1));
    indexed_ = count != 0;
    for (std::size_t i = 0; i < items_.size(); ++i)
      ElementObject(i).SetDataCell(static_cast<void**>(cells) + i);
    return Error::None;
  });
}

Error CObjectArray::ClearData() {
  for (Item& item : items_) item = {};
  return Error::None;
}

Error CObjectArray::SetObject(Value* object) {
  if (IsTyped()) return Error::NotSupported;
  items_[0] = {.ref = {object}};
  return Error::None;
}

Error CObjectArray::AttachAddress(void* address, const Subscript& at) {
  return Guarded([&] {
    const std::size_t item = at.IsEmpty() ? 0 : ResolveItem(at).item;
    return ElementObject(item).AttachData(address, 0);
  });
}

bool CObjectArray::AttachVariantInt(const Variant& source, std::int32_t& cell) {
  return IsTyped() && !Failed(VariantTo(source, cell)) && !Failed(AttachAddress(&cell, {}));
}

// Members.

const MemberTable* CObjectArray::Members() const {
  return IsTyped() && items_[0].element != nullptr ? items_[0].element->Members() : nullptr;
}

Error CObjectArray::Invoke(MemberBody body, CCallFrame& frame) noexcept {
  return OnlyOnTarget(frame.GetSubscript(), [&](Value& target, const Subscript& there) {
    CCallFrame call = frame;
    call.SetSubscript(there);
    return target.Invoke(body, call);
  });
}

// Elements.

Error CObjectArray::ReadElement(ElementOut out, const Subscript& at) const {
  return Dispatch(
      at, [&](Value& target, const Subscript& there) { return target.ReadElement(out, there); },
      [&](const Place& place) { return ReadPointer(out, place); });
}

void* CObjectArray::AddressAt(const Place& place) const {
  void* address = nullptr;
  if (const auto& element = items_[place.item].element)
    Check(element->GetPartialAddress(address, place.at));
  return address;
}

// As a double a pointer is its truth value. As an integer it is its position in the value that it
// points into, or else the low bits of its address.
Error CObjectArray::ReadPointer(ElementOut out, const Place& place) const {
  const ObjectRef& ref = items_[place.item].ref;
  const abi::Word address =
      ref.object != nullptr ? abi::ToWord(ref.object) : abi::ToWord(AddressAt(place));
  if (std::holds_alternative<double*>(out)) return ReadAs(address != 0 ? 1.0 : 0.0, out);
  const bool isWholeValue = ref.object != nullptr && ref.subscript.IsEmpty();
  if (std::holds_alternative<std::int32_t*>(out) ||
      (std::holds_alternative<std::uint32_t*>(out) && isWholeValue)) {
    const bool hasPosition = ref.object != nullptr && !isWholeValue;
    return ReadAs(hasPosition ? ref.subscript.Last() : static_cast<std::int32_t>(address), out);
  }
  return Error::NoTarget;
}

Error CObjectArray::WriteElement(const Element& value, const Subscript& at) {
  return OnlyOnTarget(
      at, [&](Value& target, const Subscript& there) { return target.WriteElement(value, there); });
}

std::optional<std::string_view> CObjectArray::LockText(const Subscript& at) const {
  std::optional<std::string_view> text;
  Dispatch(
      at,
      [&](Value& target, const Subscript& there) {
        text = target.LockText(there);
        return Error::None;
      },
      [&](const Place& place) {
        const ObjectRef& ref = items_[place.item].ref;
        if (PointsAtText()) {
          text = platform::ViewOf(static_cast<const char*>(AddressAt(place)));
        } else if (ref.object != nullptr && ref.object->GetTypeCode() != type::kPointer) {
          text = ref.object->LockText(ref.subscript);
        }
        return Error::None;
      });
  return text;
}

Error CObjectArray::ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                                  OperatorOptions& options) {
  return Dispatch(
      at,
      [&](Value& target, const Subscript& there) {
        // A reference cannot be stored through a dereference.
        const bool storesReference = op.Bits() == OperatorWord(OpCode::PointAt).Bits();
        return storesReference ? Error::Failed : target.ApplyOperator(there, op, operand, options);
      },
      [&](const Place& place) { return OperateOnPointer(place, op, operand, options); });
}

Error CObjectArray::ResolveSubscript(SourceRun& out, const Subscript& at) {
  return OnlyOnTarget(at, [&](Value& target, const Subscript& there) {
    return target.ResolveSubscript(out, there);
  });
}

Error CObjectArray::ResolveSubscript2(SourceBlock& out, const Subscript& at) {
  return OnlyOnTarget(at, [&](Value& target, const Subscript& there) {
    return target.ResolveSubscript2(out, there);
  });
}

Error CObjectArray::SetSubscriptSize(std::int32_t size, const Subscript& at) {
  return OnlyOnTarget(at, [&](Value& target, const Subscript& there) {
    return target.SetSubscriptSize(size, there);
  });
}

// Addresses.

// An untyped pointer holds no address, so that of its target is taken.
Subscript CObjectArray::LockedSubscript(Subscript at) const {
  if (!IsTyped() && at.Count() == (indexed_ ? 1 : 0)) at.Append(0);
  return at;
}

Error CObjectArray::LockElement(void*& out, std::int32_t size, const Subscript& at) {
  const Error error = Dispatch(
      LockedSubscript(at),
      [&](Value& target, const Subscript& there) { return target.LockElement(out, size, there); },
      [&](const Place& place) {
        out = AddressAt(place);
        return Error::None;
      });
  if (IsTyped() || error != Error::NoTarget) return error;
  out = nullptr;
  return Error::None;
}

Error CObjectArray::UnlockElement(const Subscript& at) {
  const Error error = OnlyOnTarget(LockedSubscript(at), [](Value& target, const Subscript& there) {
    return target.UnlockElement(there);
  });
  return error == Error::NoTarget ? Error::None : error;
}

Error CObjectArray::GetDataPtr(void*& out, const Subscript& at) {
  return Dispatch(
      at, [](Value&, const Subscript&) { return Error::Failed; },
      [&](const Place& place) {
        out = ElementObject(place.item).GetBaseCell();
        return Error::None;
      });
}

// References.

Error CObjectArray::GetElementRef(ObjectRef& out, const Subscript& at) {
  return Guarded([&] {
    const Place place = at.IsEmpty() ? Place{} : ResolveItem(at);
    out = place.target != nullptr && !IsTyped() ? ObjectRef{place.target, place.at}
                                                : ObjectRef{this, at};
    return Error::None;
  });
}

Error CObjectArray::GetPointerItem(ObjectRef& out, const Subscript& at) {
  return Dispatch(
      at, [](Value&, const Subscript&) { return Error::None; },
      [&](const Place& place) {
        const Item& item = items_[place.item];
        out = item.element != nullptr ? ObjectRef{item.element.get()} : item.ref;
        return Error::None;
      });
}

Error CObjectArray::Dereference(ObjectRef& ref) {
  return Guarded([&] {
    ObjectRef reached = ref;
    std::set<const CObjectArray*> seen;
    while (auto* pointer = dynamic_cast<CObjectArray*>(reached.object)) {
      Require(seen.insert(pointer).second, Error::Failed);
      const Place place = pointer->ResolveItem(
          pointer->indexed_ ? Subscript(reached.subscript[0], 0) : Subscript(0));
      Require(place.target != nullptr, Error::NoTarget);
      reached = {place.target, place.at};
    }
    ref = reached;
    return Error::None;
  });
}

// Native calls.

Error CObjectArray::MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) {
  return Dispatch(
      at,
      [&](Value& target, const Subscript& there) {
        return target.MarshalArg(out, there, refuseMissing);
      },
      [&](const Place& place) {
        const ObjectRef& ref = items_[place.item].ref;
        if (const auto text = LockText(at); text && declaration_.ElementType() != type::kVoid) {
          out = *text;
        } else if (ref.object != nullptr && IsObjectTypeCode(ref.object->GetTypeCode())) {
          out = static_cast<void*>(ref.object);
        } else {
          out = AddressOf({this, at});
        }
        return Error::None;
      });
}

Error CObjectArray::ReadFromBuffer(const NativeArgument& value, const Subscript& at) {
  void* const* address = std::get_if<void*>(&value);
  return address != nullptr ? AttachAddress(*address, at) : Error::NotSupported;
}

Error CObjectArray::GetScalarRaw(NativeArgument& out) {
  return Guarded([&] {
    out = AddressOf({this, indexed_ ? Subscript(0) : Subscript()});
    return Error::None;
  });
}

// Variants.

Error CObjectArray::GetElementVariant(Variant& out, const Subscript& at) const {
  return Dispatch(
      at,
      [&](Value& target, const Subscript& there) { return target.GetElementVariant(out, there); },
      [&](const Place& place) { return PointerVariant(out, place); });
}

Error CObjectArray::PointerVariant(Variant& out, const Place& place) const {
  const ObjectRef& ref = items_[place.item].ref;
  const TypeCode element = declaration_.ElementType();
  void* address = AddressAt(place);
  if (ref.object != nullptr) {
    Variant* held = nullptr;
    Require(ref.object->GetTypeCode() == type::kVariant, Error::Failed);
    Check(ref.object->GetVariantPtr(held, ref.subscript));
    out = Variant::Reference(platform::VarType::Variant, held);
  } else if (address == nullptr) {
    out = Variant::Null();
  } else if (!PointsAtText()) {
    const platform::VarType varType = TypeCodeToVarType(element);
    out = varType != platform::VarType::Empty ? Variant::Reference(varType, address) : Variant();
  } else if (element == type::kChar) {
    out = Variant(std::string(static_cast<const char*>(address)));
  } else {
    out = Variant(static_cast<std::int32_t>(abi::ToWord(address)));
  }
  return Error::None;
}

platform::Variant* CObjectArray::GetElementArray(const Subscript& at) {
  Variant* array = nullptr;
  OnlyOnTarget(at, [&](Value& target, const Subscript& there) {
    array = target.GetElementArray(there);
    return Error::None;
  });
  return array;
}

Error CObjectArray::GetElementDispatch(void*& out, const Subscript& at) const {
  return Dispatch(
      at,
      [&](Value& target, const Subscript& there) { return target.GetElementDispatch(out, there); },
      [&](const Place& place) {
        // A null void pointer passes for no object.
        Require(declaration_.word == type::kVoid && items_[place.item].IsNull(), Error::Failed);
        out = nullptr;
        return Error::None;
      });
}

// Texts.

bool CObjectArray::FormatText(std::string& text) const {
  if (!PointsAtText() || indexed_) {
    text = "pointer";
    return true;
  }
  return !Failed(FormatElement(text, {}));
}

Error CObjectArray::FormatElement(std::string& text, const Subscript& at) const {
  return Dispatch(
      at,
      [&](Value& target, const Subscript& there) {
        if (target.GetTypeCode() == type::kChar) return target.FormatElement(text, there);
        return Describe(&target, text) ? Error::None : Error::Failed;
      },
      [&](const Place& place) {
        Require(PointsAtText() && items_[place.item].element != nullptr, Error::Failed);
        text = platform::ViewOf(static_cast<const char*>(AddressAt(place)));
        return Error::None;
      });
}

bool CObjectArray::GetItemText(std::string& text, std::int32_t index) const {
  if (index < 0 || index >= std::ssize(items_)) return false;
  const Item& item = items_[index];
  if (item.IsNull() ||
      !Describe(item.element != nullptr ? item.element.get() : item.ref.object, text))
    text = "NULL";
  return true;
}

std::int32_t CObjectArray::GetDisplayCount() const {
  return indexed_ ? static_cast<std::int32_t>(items_.size()) : GetCount();
}

}  // namespace kavolt::value
