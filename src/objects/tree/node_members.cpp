// The members that every node answers.
#include <fmt/format.h>

#include "coreutil/number_text.h"
#include "framework/nubo/storage/element_tree.h"
#include "framework/nubo/storage/element_values.h"
#include "framework/nubo/storage/storage_names.h"
#include "objects/tree/nodes.h"
#include "platform/variant.h"

namespace kavolt::tree {
namespace {

using storage::kNoNodeId;

// The codes of this library's own refusals.
constexpr Error kNoArrayObject = Error::Failed;
constexpr Error kNoCollection = Error::NoBlock;
constexpr Error kBadArray = Error::OperatorNotSupported;

void RequireValid(const KCNodeBase& self) { Require(self.IsValid(), Error::NotAllocated); }

// Valid and no empty placeholder.
void RequireFilled(const KCNodeBase& self) {
  RequireValid(self);
  Require(!storage::IsMarked(self.Node(), true), Error::EmptyPlaceholder);
}

void RequireLeaf(const KCNodeBase& self) {
  Require(!self.Node().HasChildElement(), Error::NeedsLeaf);
}

// The properties that check their frame take no argument to be read and exactly one, without a
// result, to be written.
void CheckRead(const CCallFrame& frame) {
  Require(frame.HasReturnSlot() && frame.GetArgCount() == 0, Error::BadPropertyRead);
}

void CheckWrite(const CCallFrame& frame) {
  Require(!frame.HasReturnSlot() && frame.GetArgCount() == 1, Error::BadPropertyWrite);
}

// An argument that is no text reads as the empty text.
std::string ArgText(const CCallFrame& frame, int i) {
  return std::string(frame.GetArg(i).LockText({}).value_or(""));
}

CScriptNuboObject* NodeSlot(const CCallFrame& frame) {
  CScriptNuboObject* slot = frame.GetReturnObject();
  return slot != nullptr && IsTreeTypeCode(slot->GetTypeCode()) ? slot : nullptr;
}

// Hands an element, which may be invalid, to the node in the return slot.
Error Deliver(const CCallFrame& frame, const Element& element) {
  CScriptNuboObject* slot = NodeSlot(frame);
  if (slot == nullptr) return Error::NotAllocated;
  KCNode node(TreeTypeId::TreeNode, element);
  return slot->SetObject(&node);
}

KCXmlWrapperBase& ArgNode(const CCallFrame& frame, int i) {
  KCXmlWrapperBase* node = AsTreeNode(frame.GetArgObject(i).object);
  Require(node != nullptr, Error::WrongObject);
  return *node;
}

// The first name base1, base2, ... that follows the numbered children and is not yet used.
std::string NumberedName(const Element& parent, std::string_view base) {
  std::int32_t n = 1;
  for (const storage::PrefixedChild& child : storage::CollectChildren(parent, base, true)) {
    const std::int32_t number = coreutil::LeadingInteger(child.suffix);
    if (number != 0 && number >= n) ++n;
  }
  std::string name = fmt::format("{}{}", base, n);
  while (parent.FindChild(name)) name = fmt::format("{}{}", base, ++n);
  return name;
}

// Appends a leaf named by argument `nameArg`, or numbered after `base`, and delivers it.
Error AddLeaf(KCNodeBase& self, CCallFrame& frame, std::string_view text, std::string_view base,
              int nameArg) {
  RequireValid(self);
  std::string name = ArgText(frame, nameArg);
  const std::int32_t id = frame.GetArgInt(nameArg + 1);
  Require(NodeSlot(frame) != nullptr, Error::WrongObject);
  if (name.empty()) name = NumberedName(self.Node(), base);
  const Element child = storage::SetChildText(self.Node(), name, id, text, false);
  Require(child.IsValid(), Error::WrongObject);
  return Deliver(frame, child);
}

// Properties.

Error GetText(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  return frame.SetReturnString(self.Node().Text());
}

Error SetText(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  return self.Node().SetText(ArgText(frame, 0)) ? Error::None : Error::Refused;
}

Error GetStrVal(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  std::string text;
  Check(storage::ReadValueText(self.Node(), text));
  return frame.SetReturnString(text);
}

Error SetStrVal(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  const std::string text = ArgText(frame, 0);
  Check(storage::WriteValueText(self.Node(), text));
  // An empty text would leave a placeholder, which the end of the access would remove again.
  if (text.empty()) storage::ClearMarkerChain(self.Node());
  return Error::None;
}

Error GetNVal(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  RequireLeaf(self);
  std::int32_t value = 0;
  Check(storage::ReadInt(self.Node(), value));
  return frame.SetReturnInt(value);
}

Error SetNVal(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  return storage::WriteInt(self.Node(), frame.GetArgInt(0));
}

Error GetDVal(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  RequireLeaf(self);
  double value = 0;
  Check(storage::ReadDouble(self.Node(), value));
  return frame.SetReturnDouble(value);
}

Error SetDVal(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  return storage::WriteDouble(self.Node(), frame.GetArgDouble(0));
}

Error GetId(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  return frame.SetReturnInt(storage::NodeId(self.Node()).value_or(kNoNodeId));
}

Error SetId(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  return storage::SetNodeId(self.Node(), frame.GetArgInt(0), false) ? Error::None : Error::Refused;
}

template <Element (Element::*kStep)() const>
Error GetNeighbour(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  return Deliver(frame, (self.Node().*kStep)());
}

Error GetTagName(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  return frame.SetReturnString(self.Node().GetTagName());
}

Error GetShow(KCNodeBase& self, CCallFrame& frame) {
  CheckRead(frame);
  RequireValid(self);
  const std::optional<std::int32_t> show =
      storage::IntAttribute(self.Node(), storage::kShowAttribute);
  return frame.SetReturnInt(show ? *show != 0 : -1);
}

template <const char* kName>
Error GetIntAttribute(KCNodeBase& self, CCallFrame& frame) {
  CheckRead(frame);
  RequireValid(self);
  return frame.SetReturnInt(storage::IntAttribute(self.Node(), kName).value_or(-1));
}

template <const char* kName>
Error SetIntAttribute(KCNodeBase& self, CCallFrame& frame) {
  CheckWrite(frame);
  RequireValid(self);
  return storage::SetIntAttribute(self.Node(), kName, frame.GetArgInt(0)) ? Error::None
                                                                          : Error::Refused;
}

Error GetChildren(KCNodeBase& self, CCallFrame& frame) {
  CheckRead(frame);
  RequireValid(self);
  CScriptNuboObject* collection = frame.GetReturnObject(kCollectionCode);
  if (collection == nullptr) return kNoCollection;
  return collection->SetObject(&self);
}

Error SetChildren(KCNodeBase& self, CCallFrame& frame) {
  CheckWrite(frame);
  RequireValid(self);
  return Error::None;
}

Error GetXml(KCNodeBase& self, CCallFrame& frame) {
  CheckRead(frame);
  RequireValid(self);
  std::string text;
  Require(self.GetXmlText(text), Error::Failed);
  return frame.SetReturnString(text);
}

Error SetXml(KCNodeBase& self, CCallFrame& frame) {
  CheckWrite(frame);
  RequireValid(self);
  return self.SetXmlText(ArgText(frame, 0)) ? Error::None : Error::Refused;
}

// The arrays of one element type, or of its unsigned twin, in one family of values.
template <TypeCode kElement, TypeCode kFamily>
void RequireArrayKind(const CScriptNuboObject* value) {
  Require(value != nullptr, kNoArrayObject);
  const TypeCode code = value->GetTypeCode();
  const TypeCode element = ElementTypeOf(code);
  const bool twin = kElement < type::kFloat && element == kElement + 1;
  Require((code & kFamily) != 0 && (element == kElement || twin), Error::WrongObject);
}

template <TypeCode kElement, TypeCode kFamily>
Error ReadArray(KCNodeBase& self, CCallFrame& frame) {
  CheckRead(frame);
  RequireValid(self);
  CScriptNuboObject* target = frame.GetReturnObject();
  RequireArrayKind<kElement, kFamily>(target);
  return Failed(self.StoreValue({target})) ? kBadArray : Error::None;
}

template <TypeCode kElement, TypeCode kFamily>
Error WriteArray(KCNodeBase& self, CCallFrame& frame) {
  CheckWrite(frame);
  RequireValid(self);
  CScriptNuboObject* source = &frame.GetArg(0);
  RequireArrayKind<kElement, kFamily>(source);
  RequireLeaf(self);
  platform::Variant raw;
  Require(!Failed(source->ExportRaw(raw, {})) && raw.Array() != nullptr, kBadArray);
  return storage::WriteBytes(self.Node(), raw.Array()->Bytes()) ? Error::None : kBadArray;
}

template <TypeCode kElement, TypeCode kFamily>
constexpr MethodEntry ArrayProperty(std::string_view name) {
  return Property<ReadArray<kElement, kFamily>, WriteArray<kElement, kFamily>>(name);
}

// Methods.

Error GetNode(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  const std::string name = ArgText(frame, 0);
  return Deliver(frame, name.empty() ? Element() : self.Node().FindChild(name));
}

Error AddNode(KCNodeBase& self, CCallFrame& frame) {
  if (frame.GetArgCount() == 2 && IsTreeTypeCode(frame.GetArgType(0))) {
    RequireValid(self);
    const KCXmlWrapperBase& other = ArgNode(frame, 0);
    const bool deep = frame.GetArgInt(1) != 0;
    frame.SetReturnInt(self.Node().AppendCopy(other.Node(), deep).IsValid());
    return Error::None;
  }
  return AddLeaf(self, frame, {}, "Empty", 0);
}

Error AddNumericNode(KCNodeBase& self, CCallFrame& frame) {
  const std::string text = frame.GetArgString(0);
  return AddLeaf(self, frame, text, frame.GetArgType(0) == type::kInt ? "int" : "double", 1);
}

Error AddTextNode(KCNodeBase& self, CCallFrame& frame) {
  return AddLeaf(self, frame, ArgText(frame, 0), "string", 1);
}

Error CreateNode(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  const std::string name = ArgText(frame, 0);
  const std::int32_t id = frame.GetArgInt(1);
  const std::string text = frame.GetArgCount() == 3 ? ArgText(frame, 2) : std::string();
  const Element created = storage::CreateChild(self.Node(), name, id, text);
  Require(created.IsValid(), Error::NotAllocated);
  return Deliver(frame, created);
}

Error GetAttribute(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  const std::string name = ArgText(frame, 0);
  CScriptNuboObject& variable = frame.GetArg(1);
  RequireFilled(self);
  const Element& node = self.Node();
  bool stored = false;
  switch (variable.GetTypeCode()) {
    case type::kInt: {
      const std::optional<std::int32_t> value = storage::IntAttribute(node, name.c_str());
      if (!value) return frame.SetReturnInt(0);
      stored = variable.SetInt(*value);
      break;
    }
    case type::kDouble: {
      const std::optional<double> value = storage::DoubleAttribute(node, name.c_str());
      if (!value) return frame.SetReturnInt(0);
      stored = variable.SetDouble(*value);
      break;
    }
    case type::kString:
    case type::kPointer: {
      const std::optional<std::string> value = storage::StringAttribute(node, name.c_str());
      if (!value) return frame.SetReturnInt(0);
      stored = variable.SetText(*value);
      break;
    }
    default:
      break;
  }
  Require(stored, Error::WrongObject);
  return frame.SetReturnInt(1);
}

Error SetAttribute(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  const std::string name = ArgText(frame, 0);
  const CScriptNuboObject& value = frame.GetArg(1);
  const Element& node = self.Node();
  bool set = false;
  switch (value.GetTypeCode()) {
    case type::kInt: {
      std::int32_t number = 0;
      Require(value.GetInt(number), Error::WrongObject);
      set = storage::SetIntAttribute(node, name.c_str(), number);
      break;
    }
    case type::kDouble: {
      double number = 0;
      Require(value.GetDouble(number), Error::WrongObject);
      set = storage::SetDoubleAttribute(node, name.c_str(), number);
      break;
    }
    case type::kString:
    case type::kPointer:
      set = storage::SetStringAttribute(node, name.c_str(), frame.GetArgText(1));
      break;
    default:
      Refuse(Error::WrongObject);
  }
  return frame.SetReturnInt(set);
}

Error RemoveAttribute(KCNodeBase& self, CCallFrame& frame) {
  const std::string name = ArgText(frame, 0);
  return frame.SetReturnInt(self.IsValid() && !name.empty() &&
                            self.Node().RemoveAttribute(name.c_str()));
}

Error IsValidMethod(KCNodeBase& self, CCallFrame& frame) {
  return frame.SetReturnInt(self.IsElementValid(frame.GetSubscript()));
}

Error ResetMethod(KCNodeBase& self, CCallFrame& /*frame*/) {
  if (self.IsValid()) storage::Reset(self.Node());
  return Error::None;
}

Error GetNodeCount(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  return frame.SetReturnInt(self.Node().GetChildCount());
}

Error Parent(KCNodeBase& self, CCallFrame& frame) {
  RequireFilled(self);
  return Deliver(frame, self.Node().GetParent());
}

Error CloneMethod(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  return Deliver(frame, self.Node().Clone(frame.GetArgInt(0) != 0));
}

Error Replace(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  const KCXmlWrapperBase& other = ArgNode(frame, 0);
  const bool deep = frame.GetArgInt(1) != 0;
  const Element copy = self.Node().ReplaceByCopy(other.Node(), deep);
  if (copy) self.SetNode(copy);
  return frame.SetReturnInt(copy.IsValid());
}

Error RemoveChild(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  const Element& node = self.Node();
  switch (frame.GetArgType(0)) {
    case type::kInt:
      return frame.SetReturnInt(storage::RemoveChildAt(node, frame.GetArgInt(0)));
    case type::kPointer:
      return frame.SetReturnInt(storage::RemoveChildNamed(node, ArgText(frame, 0)));
    case CodeOf(TreeTypeId::TreeNode):
    case CodeOf(TreeTypeId::Tree):
      return frame.SetReturnInt(storage::RemoveChildNode(node, ArgNode(frame, 0).Node()));
    default:
      frame.GetArg(0);  // a missing argument is told apart from a wrong one
      return Error::WrongObject;
  }
}

Error RemoveChildrenWithPrefix(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  const std::optional<std::string> prefix = frame.TryArgText(0);
  if (!prefix) return frame.SetReturnInt(-1);
  return frame.SetReturnInt(storage::RemoveChildrenWithPrefix(self.Node(), *prefix, false));
}

Error Remove(KCNodeBase& self, CCallFrame& frame) {
  if (!self.IsValid()) return Error::None;
  return frame.SetReturnInt(self.RemoveElement());
}

Error CombineMethod(KCNodeBase& self, CCallFrame& frame) {
  RequireValid(self);
  Require(IsTreeTypeCode(frame.GetArgType(0)), Error::WrongObject);
  const KCXmlWrapperBase& other = ArgNode(frame, 0);
  frame.GetArgInt(1);  // read, and of no further effect
  return frame.SetReturnInt(storage::Combine(self.Node(), other.Node()));
}

constexpr TypeCode kSeries = type::kAnySeries;
constexpr TypeCode kMatrix = type::kAnyMatrix;

constexpr MethodEntry kEntries[] = {
    Property<GetText, SetText>("Text"),
    Property<GetStrVal, SetStrVal>("strVal"),
    Property<GetNVal, SetNVal>("nVal"),
    Property<GetDVal, SetDVal>("dVal"),
    Property<GetId, SetId>("ID"),
    Method<GetNode>("GetNode"),
    Property<GetNeighbour<&Element::FirstChildElement>>("FirstNode"),
    Property<GetNeighbour<&Element::NextSiblingElement>>("NextNode"),
    Property<GetNeighbour<&Element::PreviousSiblingElement>>("PrevNode"),
    Property<GetNeighbour<&Element::LastChildElement>>("LastNode"),
    Property<GetTagName>("tagName"),
    Method<AddNode>("AddNode"),
    Method<AddNumericNode>("AddNumericNode"),
    Method<AddTextNode>("AddTextNode"),
    Method<CreateNode>("CreateNode"),
    Method<GetAttribute>("GetAttribute"),
    Method<SetAttribute>("SetAttribute"),
    Method<IsValidMethod>("IsValid"),
    Method<ResetMethod>("Reset"),
    Method<GetNodeCount>("GetNodeCount"),
    Method<Parent>("Parent"),
    Method<CloneMethod>("Clone"),
    Method<Replace>("Replace"),
    Method<RemoveChild>("RemoveChild"),
    Method<RemoveChildrenWithPrefix>("RemoveChildrenWithPrefix"),
    Method<Remove>("Remove"),
    Property<GetShow, SetIntAttribute<storage::kShowAttribute>>("Show"),
    Property<GetIntAttribute<storage::kEnableAttribute>,
             SetIntAttribute<storage::kEnableAttribute>>("Enable"),
    Property<GetChildren, SetChildren>("Children"),
    Property<GetXml, SetXml>("XML"),
    Method<RemoveAttribute>("RemoveAttribute"),
    Method<CombineMethod>("Combine"),
    ArrayProperty<type::kDouble, kSeries>("dVals"),
    ArrayProperty<type::kFloat, kSeries>("fVals"),
    ArrayProperty<type::kInt, kSeries>("nVals"),
    ArrayProperty<type::kShort, kSeries>("sVals"),
    ArrayProperty<type::kChar, kSeries>("bVals"),
    ArrayProperty<type::kDouble, kMatrix>("dVals2"),
    ArrayProperty<type::kFloat, kMatrix>("fVals2"),
    ArrayProperty<type::kInt, kMatrix>("nVals2"),
    ArrayProperty<type::kShort, kMatrix>("sVals2"),
    ArrayProperty<type::kChar, kMatrix>("bVals2"),
    ArrayProperty<type::kString, kSeries>("strVals"),
};

static_assert(std::size(kEntries) == 43);

}  // namespace

constinit const MemberTable KCNodeBase::kMembers{kEntries, &KavoltCObject::kMembers};

}  // namespace kavolt::tree
