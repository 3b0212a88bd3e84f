#include "objects/tree/collections.h"

#include <algorithm>

#include "framework/nubo/storage/element_tree.h"

namespace kavolt::tree {
namespace {

constexpr Error kNoParent = Error::NoBlock;
// The prefix is compared without regard to case.
constexpr bool kCaseSensitive = false;

}  // namespace

void KCCollectionOfNodes::Construct(const CCallFrame& frame) {
  Guarded([&] {
    const KCXmlWrapperBase* parent = AsTreeNode(frame.FindArgObject(0, type::kAny).object);
    if (parent == nullptr) return Error::None;
    parent_ = parent->Node();
    prefix_ = frame.GetArgText(1);
    return Error::None;
  });
}

Error KCCollectionOfNodes::SetObject(CScriptNuboObject* object) {
  const auto* parent = dynamic_cast<const KCXmlWrapperBase*>(object);
  parent_ = parent != nullptr ? parent->Node() : Element();
  upToDate_ = false;
  return Error::None;
}

Error KCCollectionOfNodes::ApplyOperator(const Subscript& /*at*/, OperatorWord op,
                                         const ObjectRef& operand, OperatorOptions& /*options*/) {
  const auto* other = dynamic_cast<const KCCollectionOfNodes*>(operand.object);
  if (op.Code() != OpCode::Assign || other == nullptr) return Error::Failed;
  parent_ = other->parent_;
  prefix_ = other->prefix_;
  upToDate_ = false;
  return Error::None;
}

void KCCollectionOfNodes::Refresh() {
  selection_.clear();
  if (!parent_) return;
  for (storage::NumberedChild& child : storage::SelectChildren(parent_, prefix_, kCaseSensitive)) {
    selection_.push_back(std::move(child.element));
  }
  upToDate_ = true;
  selectedAt_ = parent_.Revision();
}

Error KCCollectionOfNodes::Hand(CScriptNuboObject& target, const Element& element) const {
  KCNode node(TreeTypeId::TreeNode, element);
  return target.SetObject(&node);
}

bool KCCollectionOfNodes::IsNotEmpty() {
  if (!parent_) return false;
  Refresh();
  return !selection_.empty();
}

Error KCCollectionOfNodes::NextItem(std::int32_t& position, CScriptNuboObject& target) {
  if (!parent_) return kNoParent;
  if (position < 1 || static_cast<std::size_t>(position) > selection_.size()) {
    return Error::OutOfRange;
  }
  const Error error = Hand(target, selection_[position - 1]);
  position = static_cast<std::size_t>(position) < selection_.size() ? position + 1 : 0;
  return error;
}

Error KCCollectionOfNodes::Count(std::int32_t& out) {
  if (!parent_) return kNoParent;
  Refresh();
  out = static_cast<std::int32_t>(selection_.size());
  return Error::None;
}

Error KCCollectionOfNodes::Item(CCallFrame& frame) {
  if (!parent_) return kNoParent;
  CScriptNuboObject* slot = frame.GetReturnObject();
  if (slot == nullptr) return kNoParent;
  if (!IsTreeTypeCode(slot->GetTypeCode())) return Error::WrongObject;
  switch (frame.GetArgType(0)) {
    case type::kInt: {
      const std::int32_t index = frame.GetArgInt(0);
      if (!IsUpToDate()) Refresh();
      if (index < 0 || static_cast<std::size_t>(index) >= selection_.size()) {
        return Error::OutOfRange;
      }
      return Hand(*slot, selection_[index]);
    }
    case type::kPointer:
      Hand(*slot, parent_.FindChild(frame.GetArgText(0)));
      return Error::None;
    default:
      return Error::None;
  }
}

}  // namespace kavolt::tree
