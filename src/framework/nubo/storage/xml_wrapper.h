// A value that stands for one element of a storage document in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/nubo/kavolt_c_object.h"
#include "platform/xml/element.h"

namespace kavolt::nubo {

// Copies share the element; nothing copies the document but CopyElementTo.
class KCXmlWrapperBase : public KavoltCObject {
 public:
  using Element = platform::xml::Element;

  KCXmlWrapperBase() = default;
  explicit KCXmlWrapperBase(Element element) : element_(element) {}

  bool IsValid() const override { return element_.IsValid(); }
  const Element& Node() const { return element_; }
  // Refers to the element of `other`; the type and the name stay this value's.
  void Assign(const KCXmlWrapperBase& other) { element_ = other.element_; }
  void SetNode(Element element) { element_ = element; }
  void Release() { element_ = {}; }

  // Each starts a new document, and leaves this wrapper as it was when it fails. With a tag, Load
  // answers whether the root carries it, but keeps the root either way.
  bool Load(std::string_view path, std::int32_t expectedTag);
  bool CreateEmpty(std::int32_t tag);
  // Replaces the file whole, or leaves it as it was. The folder must exist.
  bool Save(std::string_view path) const;

  bool GetXmlText(std::string& text) const;
  // The element, or the whole document when it is the root, becomes what the text describes.
  // Text that is no well-formed XML changes nothing.
  bool SetXmlText(std::string_view text);
  static std::string NormalizeXmlText(std::string_view text);

  // The element's binary content into the value that `ref` stands for.
  Error StoreValue(const ObjectRef& ref) const;
  Error ResolveValue(const ObjectRef& ref, ObjectRef& out) const;

  // A copy of the element in the same document, not attached anywhere.
  virtual bool CopyElementTo(KCXmlWrapperBase& out, bool deep) const;
  virtual bool RemoveElement();
  // `target` comes to hold a copy of the root in a document of its own. Only a tree owns a document
  // to copy; every other wrapper answers false.
  virtual bool CloneDocument(KCXmlWrapperBase* /*target*/, bool /*deep*/) { return false; }

  // The value interface.
  bool FormatText(std::string& text) const override { return GetXmlText(text); }
  bool SetText(std::string_view text) override { return SetXmlText(text); }
  Error ClearData() override;
  Error ResolveNamePath(NamePath& path, PathStep step, bool create) override;
  bool GetDisplayString(std::string& text, std::int32_t index) const override;
  std::string ClearText(std::span<const std::string> names) const override;
  bool IsElementValid(const Subscript& at) const override;

 protected:
  // "[tag]", "[tag...]" for an element with children, "[Invalid]" without an element.
  std::string ElementLabel(std::int32_t index) const;

 private:
  bool Adopt(const Element& root);

  Element element_;
};

// The wrapper that `value` is, if it is one of the tree types.
KCXmlWrapperBase* AsTreeNode(CScriptNuboObject* value);

}  // namespace kavolt::nubo
