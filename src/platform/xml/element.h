// XML documents in memory, reached through their elements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"

namespace pugi {
class xml_node;
struct xml_node_struct;
}  // namespace pugi

namespace kavolt::platform {
class DispatchObject;
}

namespace kavolt::platform::xml {

class Document;

// Elements nest no deeper than this, whether they are read or built.
inline constexpr int kMaxDepth = 1000;

// A shared reference to an element. It keeps the element and its document alive, also once the
// element has been removed. An invalid one finds nothing and refuses every change. Changes that
// would make the document unreadable are refused too, and what is refused changes nothing.
class Element {
 public:
  Element() = default;
  Element(const Element& other) : Element(other.document_, other.node_) {}
  Element& operator=(const Element& other);
  ~Element();

  // The root of a new document; invalid unless the text is well-formed. Parse takes UTF-8, Load
  // also UTF-16 and Latin-1.
  static Element Parse(std::string_view text);
  static Element Load(const std::filesystem::path& path);
  // Saves the whole document, as UTF-8.
  [[nodiscard]] bool Save(const std::filesystem::path& path) const;

  // The document as an object that a Variant can carry, and the way back. RootOf gives nothing for
  // another kind of object, and an invalid element for a document without a root.
  std::shared_ptr<DispatchObject> SharedDocument() const;
  static std::optional<Element> RootOf(DispatchObject* object);

  bool IsValid() const { return node_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  bool operator==(const Element& other) const { return node_ == other.node_; }
  bool IsRoot() const;
  // Changes whenever an element of the document is added, moved or removed.
  std::uint64_t Revision() const;

  std::string_view GetTagName() const;
  std::string GetXmlText() const;

  // The text of the element and of its descendants. Setting it replaces all content.
  std::string Text() const;
  bool SetText(std::string_view text) const;

  // Content of the data type bin.base64; nothing if the element has another.
  std::optional<std::vector<std::uint8_t>> ReadBinary() const;
  bool WriteBinary(Bytes bytes) const;

  std::optional<std::string_view> Attribute(const char* name) const;
  bool SetAttribute(const char* name, std::string_view value) const;
  bool RemoveAttribute(const char* name) const;
  bool RemoveAllAttributes() const;
  int GetAttributeCount() const;

  // Text, comments and other nodes are skipped.
  Element GetParent() const;
  Element FirstChildElement() const;
  Element LastChildElement() const;
  Element NextSiblingElement() const;
  Element PreviousSiblingElement() const;
  Element FindChild(std::string_view name, bool caseSensitive = true) const;
  bool HasChildElement() const { return FirstChildElement().IsValid(); }
  int GetChildCount() const;
  std::vector<Element> Children() const;

  // These give an element of this document that has no parent. Import copies one of any document.
  Element CreateElement(std::string_view name) const;
  Element Clone(bool deep) const;
  Element Import(const Element& other, bool deep) const;

  // Moves an element of the same document here.
  bool AppendChild(const Element& child) const;
  // These take an element of any document and give the copy.
  Element AppendCopy(const Element& other, bool deep) const;
  Element ReplaceByCopy(const Element& other, bool deep) const;

  bool Remove() const;
  bool RemoveAllChildren() const;

 private:
  friend class Document;

  Element(std::shared_ptr<Document> document, pugi::xml_node_struct* node);
  pugi::xml_node Node() const;
  Element At(pugi::xml_node node) const;
  void Link();
  void Unlink();

  std::shared_ptr<Document> document_;
  pugi::xml_node_struct* node_ = nullptr;
  // The document's list of the references into it.
  Element* previous_ = nullptr;
  Element* next_ = nullptr;
};

}  // namespace kavolt::platform::xml
