// A tree of named values, walked and read or written without regard to how it is stored, so that
// whole trees can be copied between the core's own trees and storage documents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/nubo/type_code.h"
#include "platform/xml/element.h"

namespace kavolt::nubo {

// An empty name stands for the node itself, any other for its child of that name. A node hands
// out the nodes below and beside it and keeps owning them.
class CTreeNodeAccess {
 public:
  enum class Kind : std::int32_t { Core = 1, Xml = 2 };

  virtual ~CTreeNodeAccess() = default;

  // The whole subtree of `from`, below this node.
  bool CopyFrom(CTreeNodeAccess& from);

  // `create` lets a write make a missing child.
  virtual bool AccessDoubleArray(std::vector<double>& values, bool read, std::string_view name,
                                 bool create) = 0;
  virtual bool AccessIntArray(std::vector<std::int32_t>& values, bool read, std::string_view name,
                              bool create) = 0;
  virtual bool AccessString(std::string& value, bool read, std::string_view name, bool create) = 0;
  virtual bool AccessDouble(double& value, bool read, std::string_view name, bool create) = 0;
  virtual bool AccessInt(std::int32_t& value, bool read, std::string_view name, bool create) = 0;

  virtual bool HasChildren() const = 0;
  virtual bool IsValid() const = 0;
  // The storage documents give their kind codes; other trees give the value's type code.
  virtual std::int32_t GetNodeID() const = 0;
  virtual CTreeNodeAccess* FirstChild(std::string& name) = 0;
  virtual CTreeNodeAccess* NextSibling(std::string& name) = 0;
  // Made when it is missing.
  virtual CTreeNodeAccess* Child(std::string_view name) = 0;
  virtual Kind GetKind() const = 0;

  // The leaf value of `from` itself, into this node's child `name`.
  bool CopyValue(CTreeNodeAccess& from, std::string_view name);
};

// The kind code that a storage element gives a value of that type, and back.
std::int32_t TypeToNodeID(TypeCode code);
TypeCode NodeIDToType(std::int32_t nodeId);

class CXmlNodeSet final : public CTreeNodeAccess {
 public:
  explicit CXmlNodeSet(platform::xml::Element node) : node_(node) {}

  // Children that an access makes get their kind code at once.
  void SetTyped(bool typed) { typed_ = typed; }

  bool AccessDoubleArray(std::vector<double>& values, bool read, std::string_view name,
                         bool create) override;
  bool AccessIntArray(std::vector<std::int32_t>& values, bool read, std::string_view name,
                      bool create) override;
  bool AccessString(std::string& value, bool read, std::string_view name, bool create) override;
  bool AccessDouble(double& value, bool read, std::string_view name, bool create) override;
  bool AccessInt(std::int32_t& value, bool read, std::string_view name, bool create) override;

  bool HasChildren() const override { return node_.HasChildElement(); }
  bool IsValid() const override { return node_.IsValid(); }
  std::int32_t GetNodeID() const override;
  CTreeNodeAccess* FirstChild(std::string& name) override;
  CTreeNodeAccess* NextSibling(std::string& name) override;
  CTreeNodeAccess* Child(std::string_view name) override;
  Kind GetKind() const override { return Kind::Xml; }

  // The element that holds a value of that type, made ready for the access; invalid if none can.
  platform::xml::Element LocateValue(TypeCode code, bool read, std::string_view name, bool create);

 private:
  template <class T, class Transfer>
  bool Access(TypeCode code, T& value, bool read, std::string_view name, bool create,
              Transfer transfer);
  CTreeNodeAccess* Neighbour(std::unique_ptr<CXmlNodeSet>& kept,
                             platform::xml::Element (platform::xml::Element::*step)() const,
                             std::string& name);

  bool typed_ = false;
  platform::xml::Element node_;
  std::unique_ptr<CXmlNodeSet> firstChild_;
  std::unique_ptr<CXmlNodeSet> nextSibling_;
  std::vector<std::unique_ptr<CXmlNodeSet>> children_;
};

}  // namespace kavolt::nubo
