// The child elements of a node as a script value: all of them, or those numbered after a prefix.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/nubo/collection.h"
#include "objects/tree/nodes.h"

namespace kavolt::tree {

class KCCollectionOfNodes : public KCCollectionBase {
 public:
  explicit KCCollectionOfNodes(TypeCode code = kCollectionCode) { SetTypeCode(code); }

  // The parent, a node, and the prefix from the declaration's arguments.
  void Construct(const CCallFrame& frame);

  // Takes the node as the parent, or none for null.
  Error SetObject(CScriptNuboObject* object) override;
  // Takes parent and prefix from another collection.
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;

  bool IsNotEmpty() override;
  Error NextItem(std::int32_t& position, CScriptNuboObject& target) override;
  Error Count(std::int32_t& out) override;
  Error Item(CCallFrame& frame) override;

 private:
  void Refresh();
  bool IsUpToDate() const { return upToDate_ && parent_.Revision() == selectedAt_; }
  Error Hand(CScriptNuboObject& target, const Element& element) const;

  Element parent_;
  std::vector<Element> selection_;
  std::string prefix_;
  bool upToDate_ = false;
  // The document's revision at the last selection: a child added or removed since makes it stale.
  std::uint64_t selectedAt_ = 0;
};

}  // namespace kavolt::tree
