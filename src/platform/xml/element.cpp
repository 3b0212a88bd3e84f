#include "platform/xml/element.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/xml/base64.h"
#include "platform/xml/document.h"
#include "platform/xml/syntax.h"

namespace kavolt::platform::xml {
namespace {

constexpr char kDataTypeNamespaceAttribute[] = "xmlns:dt";
constexpr char kDataTypeNamespace[] = "urn:schemas-microsoft-com:datatypes";

using Step = pugi::xml_node (pugi::xml_node::*)() const;
constexpr Step kForward = &pugi::xml_node::next_sibling;
constexpr Step kBackward = &pugi::xml_node::previous_sibling;

pugi::xml_node SkipToElement(pugi::xml_node node, Step step) {
  while (node && node.type() != pugi::node_element) node = (node.*step)();
  return node;
}

// Calls `visit` with each node below `top` and the number of levels between the two.
template <class Visitor>
void ForEachDescendant(pugi::xml_node top, Visitor visit) {
  struct Walker : pugi::xml_tree_walker {
    explicit Walker(Visitor& visitor) : visit(visitor) {}
    bool for_each(pugi::xml_node& node) override {
      visit(node, depth() + 1);
      return true;
    }
    Visitor& visit;
  } walker(visit);
  top.traverse(walker);
}

// Whether `element`, with its descendants if `deep`, can be a child of `parent`.
bool FitsBelow(pugi::xml_node parent, pugi::xml_node holder, pugi::xml_node element, bool deep) {
  int levels = 0;
  if (deep) {
    ForEachDescendant(element, [&](pugi::xml_node node, int level) {
      if (node.type() == pugi::node_element) levels = std::max(levels, level);
    });
  }
  for (; parent.type() == pugi::node_element && parent != holder; parent = parent.parent()) {
    ++levels;
  }
  return levels < kMaxDepth;
}

pugi::xml_attribute FindOrAddAttribute(pugi::xml_node element, const char* name) {
  const pugi::xml_attribute found = element.attribute(name);
  return found ? found : element.append_attribute(name);
}

pugi::xml_node AppendCopyTo(pugi::xml_node parent, pugi::xml_node element, bool deep) {
  pugi::xml_node copy;
  if (deep) {
    copy = parent.append_copy(element);
  } else {
    copy = parent.append_child(element.name());
    for (const pugi::xml_attribute attribute : element.attributes()) copy.append_copy(attribute);
  }
  // The prefix may have been declared on an ancestor that the copy leaves behind.
  for (auto above = element.parent(); above; above = above.parent()) {
    const pugi::xml_attribute declaration = above.attribute(kDataTypeNamespaceAttribute);
    if (declaration && !copy.attribute(kDataTypeNamespaceAttribute)) copy.append_copy(declaration);
  }
  return copy;
}

// Whether the element takes the declaration of the data types' namespace from an ancestor.
bool InheritsDeclaration(pugi::xml_node element) {
  if (element.attribute(kDataTypeNamespaceAttribute)) return false;
  for (auto above = element.parent(); above; above = above.parent()) {
    if (above.attribute(kDataTypeNamespaceAttribute)) return true;
  }
  return false;
}

// Whether the element or one below it has an attribute in the data types' namespace.
bool UsesDataTypes(pugi::xml_node element) {
  constexpr std::string_view kPrefix = "dt:";
  bool uses = false;
  const auto check = [&](pugi::xml_node node, int /*level*/) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
      uses = uses || std::string_view(attribute.name()).starts_with(kPrefix);
    }
  };
  check(element, 0);
  ForEachDescendant(element, check);
  return uses;
}

void ReplaceContent(const Element& element, pugi::xml_node node, const std::string& text) {
  element.RemoveAllChildren();
  if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

}  // namespace

Element::Element(std::shared_ptr<Document> document, pugi::xml_node_struct* node)
    : document_(node != nullptr ? std::move(document) : nullptr), node_(node) {
  Link();
}

Element& Element::operator=(const Element& other) {
  if (this == &other) return *this;
  Unlink();
  document_ = other.document_;
  node_ = other.node_;
  Link();
  return *this;
}

Element::~Element() { Unlink(); }

void Element::Link() {
  if (!IsValid()) return;
  previous_ = nullptr;
  next_ = std::exchange(document_->references_, this);
  if (next_ != nullptr) next_->previous_ = this;
  ++document_->referenceCount_;
}

void Element::Unlink() {
  if (!IsValid()) return;
  (previous_ != nullptr ? previous_->next_ : document_->references_) = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
  --document_->referenceCount_;
}

pugi::xml_node Element::Node() const { return pugi::xml_node(node_); }

Element Element::At(pugi::xml_node node) const { return {document_, node.internal_object()}; }

Element Element::Parse(std::string_view text) {
  return RootOf(Document::Parse(std::string(text), pugi::encoding_utf8).get()).value_or(Element());
}

Element Element::Load(const std::filesystem::path& path) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) return {};
  return RootOf(Document::Parse(std::move(*text), pugi::encoding_auto).get()).value_or(Element());
}

bool Element::Save(const std::filesystem::path& path) const {
  return IsValid() && document_->Root() && ReplaceFile(path, document_->Serialize());
}

std::shared_ptr<DispatchObject> Element::SharedDocument() const { return document_; }

std::optional<Element> Element::RootOf(DispatchObject* object) {
  auto* document = dynamic_cast<Document*>(object);
  if (document == nullptr) return std::nullopt;
  return Element(document->shared_from_this(), document->Root().internal_object());
}

bool Element::IsRoot() const { return Node().parent().type() == pugi::node_document; }

std::uint64_t Element::Revision() const { return IsValid() ? document_->revision_ : 0; }

std::string_view Element::GetTagName() const { return Node().name(); }

std::string Element::GetXmlText() const {
  std::string text;
  Document::Print(Node(), text);
  // Printed on its own, the element declares the namespace that an ancestor declared for it, so
  // that the text stays readable elsewhere.
  if (InheritsDeclaration(Node()) && UsesDataTypes(Node())) {
    const std::string declaration =
        std::string(" ") + kDataTypeNamespaceAttribute + "=\"" + kDataTypeNamespace + '"';
    text.insert(1 + GetTagName().size(), declaration);
  }
  return text;
}

std::string Element::Text() const {
  std::string text;
  ForEachDescendant(Node(), [&](pugi::xml_node node, int) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
  });
  return text;
}

bool Element::SetText(std::string_view text) const {
  if (!IsValid() || !IsCharacterData(text)) return false;
  if (IsBinary(Node()) && !DecodeBase64(text)) {
    RemoveAttribute(kDataTypeAttribute);
    RemoveAttribute(kDataTypeNamespaceAttribute);
  }
  ReplaceContent(*this, Node(), std::string(text));
  return true;
}

std::optional<std::vector<std::uint8_t>> Element::ReadBinary() const {
  return IsBinary(Node()) ? DecodeBase64(OwnText(Node())) : std::nullopt;
}

bool Element::WriteBinary(Bytes bytes) const {
  if (!IsValid()) return false;
  ReplaceContent(*this, Node(), EncodeBase64(bytes));
  return FindOrAddAttribute(Node(), kDataTypeNamespaceAttribute).set_value(kDataTypeNamespace) &&
         FindOrAddAttribute(Node(), kDataTypeAttribute).set_value(kBinaryDataType.data());
}

std::optional<std::string_view> Element::Attribute(const char* name) const {
  const pugi::xml_attribute attribute = Node().attribute(name);
  return attribute ? std::optional<std::string_view>(attribute.value()) : std::nullopt;
}

bool Element::SetAttribute(const char* name, std::string_view value) const {
  if (!IsName(name) || !IsCharacterData(value)) return false;
  const bool declaresBinary =
      std::string_view(name) == kDataTypeAttribute && EqualsNoCase(value, kBinaryDataType);
  if (declaresBinary && !DecodeBase64(OwnText(Node()))) return false;
  return FindOrAddAttribute(Node(), name).set_value(std::string(value).c_str());
}

bool Element::RemoveAttribute(const char* name) const { return Node().remove_attribute(name); }

bool Element::RemoveAllAttributes() const { return Node().remove_attributes(); }

int Element::GetAttributeCount() const {
  if (!IsValid()) return -1;
  return static_cast<int>(std::distance(Node().attributes_begin(), Node().attributes_end()));
}

Element Element::GetParent() const {
  const pugi::xml_node parent = Node().parent();
  return parent.type() == pugi::node_element && parent != document_->Holder() ? At(parent)
                                                                              : Element();
}

Element Element::FirstChildElement() const {
  return At(SkipToElement(Node().first_child(), kForward));
}

Element Element::LastChildElement() const {
  return At(SkipToElement(Node().last_child(), kBackward));
}

Element Element::NextSiblingElement() const {
  return GetParent() ? At(SkipToElement(Node().next_sibling(), kForward)) : Element();
}

Element Element::PreviousSiblingElement() const {
  return GetParent() ? At(SkipToElement(Node().previous_sibling(), kBackward)) : Element();
}

Element Element::FindChild(std::string_view name, bool caseSensitive) const {
  return At(Node().find_child([&](pugi::xml_node child) {
    return (caseSensitive ? child.name() == name : EqualsNoCase(child.name(), name)) &&
           child.type() == pugi::node_element;
  }));
}

int Element::GetChildCount() const {
  int count = 0;
  for (const pugi::xml_node child : Node()) count += child.type() == pugi::node_element;
  return count;
}

std::vector<Element> Element::Children() const {
  std::vector<Element> children;
  children.reserve(GetChildCount());
  for (const pugi::xml_node child : Node()) {
    if (child.type() == pugi::node_element) children.push_back(At(child));
  }
  return children;
}

Element Element::CreateElement(std::string_view name) const {
  if (!IsValid() || !IsName(name)) return {};
  return At(document_->PrepareHolder().append_child(std::string(name).c_str()));
}

Element Element::Clone(bool deep) const {
  return IsValid() ? At(AppendCopyTo(document_->PrepareHolder(), Node(), deep)) : Element();
}

bool Element::AppendChild(const Element& child) const {
  if (!IsValid() || !FitsBelow(Node(), document_->Holder(), child.Node(), true)) return false;
  ++document_->revision_;
  return !Node().append_move(child.Node()).empty();
}

// Copies are made apart and then moved, since the original may contain the place they go to.
Element Element::Import(const Element& other, bool deep) const {
  if (!IsValid() || !other) return {};
  return At(AppendCopyTo(document_->PrepareHolder(), other.Node(), deep));
}

Element Element::AppendCopy(const Element& other, bool deep) const {
  const Element copy = Import(other, deep);
  return copy && AppendChild(copy) ? copy : Element();
}

Element Element::ReplaceByCopy(const Element& other, bool deep) const {
  pugi::xml_node parent = Node().parent();
  if (!other || !(IsRoot() || GetParent())) return {};
  if (!FitsBelow(parent, document_->Holder(), other.Node(), deep)) return {};
  const Element copy = At(AppendCopyTo(document_->PrepareHolder(), other.Node(), deep));
  parent.insert_move_before(copy.Node(), Node());
  document_->Detach(Node());
  return copy;
}

// The root stays: a document without one could not be saved.
bool Element::Remove() const {
  if (!GetParent()) return false;
  document_->Detach(Node());
  return true;
}

bool Element::RemoveAllChildren() const {
  while (const pugi::xml_node child = Node().last_child()) {
    if (child.type() == pugi::node_element) {
      document_->Detach(child);
    } else {
      Node().remove_child(child);
    }
  }
  return IsValid();
}

}  // namespace kavolt::platform::xml
