// The tree types, treetypes: the nodes of storage documents for scripts. It may include abi,
// platform, coreutil and framework/nubo. This header holds the tree types: nodes of storage
// documents, and the tree that owns a document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "abi/tree_types.h"
#include "framework/nubo/storage/xml_wrapper.h"

namespace kavolt::tree {

using namespace nubo;  // NOLINT: the library is written in the framework's terms
using abi::TreeTypeId;
using platform::xml::Element;

constexpr TypeCode CodeOf(TreeTypeId id) { return static_cast<TypeCode>(id); }

// The node collection's type code.
inline constexpr TypeCode kCollectionCode = CodeOf(TreeTypeId::TreeNode) | abi::kCollectionFlag;

// Every node answers the same members (see node_members.cpp). A node shares its element with the
// nodes that were assigned from it.
class KCNodeBase : public KCXmlWrapperBase {
 public:
  explicit KCNodeBase(TreeTypeId id, Element element = {}) : KCXmlWrapperBase(element) {
    SetTypeCode(CodeOf(id));
  }

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  bool HasItems() const override { return true; }

  // Takes over the element of another node, or lets go of its own for null.
  Error SetObject(CScriptNuboObject* object) override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error GetElementVariant(Variant& out, const Subscript& at) const override;

  // The members of a structure, from and into child elements of the same names.
  Error ImportStructure(const ObjectRef& operand);
  Error ExportToStruct(const ObjectRef& operand) const override;
  // Moves a whole tree between this node and an exchange value of the core.
  Error ElementOperator(CScriptNuboObject& exchange, bool import);

 protected:
  // The assignment that shares the operand's element.
  Error AssignShared(const ObjectRef& operand);
  // The assignment that leaves this node with a copy of its own, in place of its old element.
  Error AssignCopy(const ObjectRef& operand);

 private:
  Error TakeVariant(const ObjectRef& operand);
};

class KCPropertyNode final : public KCNodeBase {
 public:
  KCPropertyNode() : KCNodeBase(TreeTypeId::PropertyNode) {}
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
};

// "TreeNode" to scripts.
class KCNode : public KCNodeBase {
 public:
  explicit KCNode(TreeTypeId id = TreeTypeId::TreeNode, Element element = {})
      : KCNodeBase(id, element) {}

  // Shares the element of a tree-type argument that is no empty placeholder.
  void Construct(const CCallFrame& frame);

  bool GetDisplayString(std::string& text, std::int32_t index) const override;
};

// "Tree" to scripts: it holds a document of its own with a root element, as far as it can.
class KCTreeBase final : public KCNode {
 public:
  KCTreeBase() : KCNode(TreeTypeId::Tree) { CreateEmpty(0); }

  // No frame starts an empty tree, one argument an empty tree with that tag, two load a file.
  void Construct(const CCallFrame& frame);

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  Error ClearData() override;
  Error ResetValue() override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  bool GetDisplayString(std::string& text, std::int32_t index) const override;
  bool RemoveElement() override { return false; }  // the root stays

  // Without a target it answers whether the tree holds a document.
  bool CloneDocument(KCXmlWrapperBase* target, bool deep) override;

  Error LoadMethod(CCallFrame& frame);
  Error CreateEmptyMethod(CCallFrame& frame);
  Error SaveMethod(CCallFrame& frame);

 private:
  void EnsureDocument();
};

// The node kinds that differ from the base only by their type code.
class KCDataNode final : public KCNodeBase {
 public:
  using KCNodeBase::KCNodeBase;
};

}  // namespace kavolt::tree
