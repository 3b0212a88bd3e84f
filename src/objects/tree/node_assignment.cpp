// How the core assigns to nodes and converts them.
#include <memory>

#include "coreutil/number_text.h"
#include "framework/nubo/storage/element_tree.h"
#include "framework/nubo/storage/element_values.h"
#include "framework/nubo/storage/node_access.h"
#include "framework/nubo/storage/storage_names.h"
#include "objects/tree/nodes.h"
#include "platform/variant.h"

namespace kavolt::tree {
namespace {

// The node kind that a stored structure, and each structure in it, gets.
constexpr std::int32_t kStructureNodeId = type::kStructure;

enum class MemberClass { Integer, Real, Text, Structure, Series, Other };

MemberClass ClassOf(TypeCode code) {
  const bool word = code == type::kInt || code == type::kUInt;
  if ((code >= type::kBool && code <= type::kUShort) || word) return MemberClass::Integer;
  if (code == type::kFloat || code == type::kDouble) return MemberClass::Real;
  if (code == type::kString || code == type::kPointer) return MemberClass::Text;
  if (code == type::kStructure) return MemberClass::Structure;
  if ((code & type::kAnySeries) != 0) return MemberClass::Series;
  return MemberClass::Other;
}

// What a reference stands for as an operand, or an empty reference.
ObjectRef Resolve(const ObjectRef& operand) {
  ObjectRef resolved;
  if (operand.object == nullptr || Failed(operand.object->CheckArgType(resolved))) return {};
  return resolved;
}

// A member's value as the text of its child element.
std::string LeafText(const CScriptNuboObject& value, MemberClass kind) {
  std::string text;
  if (kind == MemberClass::Integer) {
    std::int32_t number = 0;
    Require(value.GetInt(number), Error::OperatorNotSupported);
    return std::to_string(number);
  }
  if (kind == MemberClass::Real) {
    double number = 0;
    Require(value.GetDouble(number), Error::OperatorNotSupported);
    return coreutil::FormatNumber(number);
  }
  Require(value.FormatText(text), Error::OperatorNotSupported);
  return text;
}

void StoreLeaf(const Element& node, std::string_view name, const std::string& text) {
  Require(storage::SetChildText(node, name, storage::kNoNodeId, text, true).IsValid(),
          Error::Refused);
}

void StoreSeries(const Element& node, std::string_view name, CScriptNuboObject& value) {
  platform::Variant raw;
  Check(Failed(value.ExportRaw(raw, {})) ? Error::OperatorNotSupported : Error::None);
  const platform::SafeArray* array = raw.Array();
  Require(array != nullptr, Error::OperatorNotSupported);
  Element child = node.FindChild(name);
  if (!child) child = storage::AddChild(node, name, storage::kNoNodeId);
  // The bytes would take the place of the child's own children.
  Require(child && !child.HasChildElement() && storage::WriteBytes(child, array->Bytes()) &&
              storage::SetIntAttribute(child, storage::kDataTypeIdAttribute, value.GetTypeCode()),
          Error::OperatorNotSupported);
}

// A nested structure leaves only its mark, an empty child, which a second import finds again.
void StoreNestedStructure(const Element& node, std::string_view name) {
  const Element existing = node.FindChild(name);
  if (existing && storage::NodeId(existing) == kStructureNodeId) return;
  Require(storage::AddChild(node, name, kStructureNodeId).IsValid(), Error::OperatorNotSupported);
}

void StoreMember(const Element& node, const StructMember& member) {
  CScriptNuboObject& value = *member.value;
  switch (const MemberClass kind = ClassOf(value.GetTypeCode())) {
    case MemberClass::Integer:
    case MemberClass::Real:
    case MemberClass::Text:
      return StoreLeaf(node, member.name, LeafText(value, kind));
    case MemberClass::Structure:
      return StoreNestedStructure(node, member.name);
    case MemberClass::Series:
      return StoreSeries(node, member.name, value);
    case MemberClass::Other:
      return;
  }
}

// The typed array that a child of that name holds for a value of that type.
std::optional<platform::SafeArray> TypedArray(const Element& node, std::string_view name,
                                              TypeCode code) {
  const Element child = node.FindChild(name);
  if (!child || storage::IntAttribute(child, storage::kDataTypeIdAttribute) != code) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = child.ReadBinary();
  return bytes ? platform::SafeArray::FromBytes(*bytes) : std::nullopt;
}

void LoadMember(const Element& node, const StructMember& member) {
  CScriptNuboObject& value = *member.value;
  const Element child = node.FindChild(member.name);
  std::string text;
  if (child) storage::ReadValueText(child, text);
  bool stored = true;
  switch (ClassOf(value.GetTypeCode())) {
    case MemberClass::Integer:
      stored = value.SetInt(coreutil::LeadingInteger(text));
      break;
    case MemberClass::Real:
      stored = value.SetDouble(storage::NumberFromText(text));
      break;
    case MemberClass::Text:
      stored = value.SetText(text);
      break;
    case MemberClass::Series: {
      std::optional<platform::SafeArray> array = TypedArray(node, member.name, value.GetTypeCode());
      stored = array && !Failed(value.ImportRaw(platform::Variant(*std::move(array)), {}));
      break;
    }
    default:
      break;
  }
  Require(stored, Error::OperatorNotSupported);
}

// Visits the members of a structure that hold a value, in their order.
template <class Visit>
void ForEachFilledMember(CScriptNuboObject& structure, Visit visit) {
  for (std::int32_t i = 0;; ++i) {
    const std::optional<StructMember> member = structure.GetStructMember(i);
    if (!member) return;
    if (member->value != nullptr) visit(*member);
  }
}

}  // namespace

Error KCNodeBase::SetObject(CScriptNuboObject* object) {
  if (object == nullptr) {
    Release();
    return Error::None;
  }
  const auto* other = dynamic_cast<const KCXmlWrapperBase*>(object);
  if (other == nullptr) return Error::WrongObject;
  Assign(*other);
  return Error::None;
}

Error KCNodeBase::ApplyOperator(const Subscript& /*at*/, OperatorWord op, const ObjectRef& operand,
                                OperatorOptions& /*options*/) {
  if (op.Code() != OpCode::Assign || operand.object == nullptr) return Error::StoreRefused;
  const TypeCode code = operand.object->GetTypeCode();
  if (IsTreeTypeCode(code)) return AssignShared(operand);
  switch (code) {
    case type::kStructure:
      return ImportStructure(operand);
    case type::kStorage: {
      auto* exchange =
          static_cast<CScriptNuboObject*>(operand.object->GetTypedPtr(type::kStorage, nullptr));
      return exchange != nullptr ? ElementOperator(*exchange, true) : Error::NoExchangeData;
    }
    case type::kVariant:
      return TakeVariant(operand);
    default:
      return Error::WrongObject;
  }
}

Error KCNodeBase::AssignShared(const ObjectRef& operand) {
  const KCXmlWrapperBase* other = AsTreeNode(Resolve(operand).object);
  if (other == nullptr) return Error::OperatorNotSupported;
  if (storage::IsMarked(other->Node(), true)) {
    Release();
  } else {
    Assign(*other);
  }
  return Error::None;
}

Error KCNodeBase::AssignCopy(const ObjectRef& operand) {
  OperatorOptions options;
  if (operand.object == nullptr || !IsTreeTypeCode(operand.object->GetTypeCode())) {
    return KCNodeBase::ApplyOperator({}, OpCode::Assign, operand, options);
  }
  const Element old = Node();
  const Error error = AssignShared(operand);
  if (Failed(error) || !IsValid()) return error;
  // The copy takes the old element's place in its own document, so the document stays this one's.
  const bool attached = old && (old.IsRoot() || old.GetParent());
  const Element copy = attached ? old.ReplaceByCopy(Node(), true) : Node().Clone(true);
  if (!copy) {
    SetNode(old);
    return Error::StoreRefused;
  }
  SetNode(copy);
  return Error::None;
}

Error KCNodeBase::GetElementVariant(Variant& out, const Subscript& /*at*/) const {
  out = Variant(Node().SharedDocument());
  return Error::None;
}

Error KCNodeBase::TakeVariant(const ObjectRef& operand) {
  Variant held;
  const Error error = operand.object->GetElementVariant(held, operand.subscript);
  if (Failed(error)) return error;
  const std::optional<Element> root = Element::RootOf(held.Object());
  if (!root) {
    Release();
    return Error::None;
  }
  if (!root->IsValid()) return Error::StoreRefused;
  SetNode(*root);
  return Error::None;
}

Error KCNodeBase::ImportStructure(const ObjectRef& operand) {
  return Guarded([&] {
    CScriptNuboObject* structure = Resolve(operand).object;
    Require(structure != nullptr, Error::OperatorNotSupported);
    Require(IsValid(), Error::NotAllocated);
    ForEachFilledMember(*structure,
                        [&](const StructMember& member) { StoreMember(Node(), member); });
    storage::SetNodeId(Node(), kStructureNodeId, false);
    return Error::None;
  });
}

Error KCNodeBase::ExportToStruct(const ObjectRef& operand) const {
  return Guarded([&] {
    CScriptNuboObject* structure = Resolve(operand).object;
    Require(structure != nullptr, Error::WrongObject);
    Require(IsValid(), Error::NotAllocated);
    ForEachFilledMember(*structure,
                        [&](const StructMember& member) { LoadMember(Node(), member); });
    return Error::None;
  });
}

Error KCNodeBase::ElementOperator(CScriptNuboObject& exchange, bool import) {
  if (!IsValid()) return Error::NotAllocated;
  void* locked = nullptr;
  if (Failed(exchange.LockElement(locked, 0, {})) || locked == nullptr) return Error::Refused;
  // The exchange object is made for this transfer, and ends with it.
  const std::unique_ptr<CTreeNodeAccess> other(static_cast<CTreeNodeAccess*>(locked));
  CXmlNodeSet set(Node());
  set.SetTyped(import);
  const bool moved = import ? set.CopyFrom(*other) : other->CopyFrom(set);
  return moved ? Error::None : Error::StoreRefused;
}

}  // namespace kavolt::tree
