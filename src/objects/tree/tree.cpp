// The tree, which owns its document, and the node classes' own overrides.
#include "framework/nubo/storage/element_tree.h"
#include "framework/nubo/storage/storage_names.h"
#include "objects/tree/nodes.h"

namespace kavolt::tree {
namespace {

constexpr char kNodeName[] = "TreeNode";
constexpr char kTreeName[] = "Tree";

Error LoadMethod(KCTreeBase& self, CCallFrame& frame) { return self.LoadMethod(frame); }
Error CreateEmptyMethod(KCTreeBase& self, CCallFrame& frame) {
  return self.CreateEmptyMethod(frame);
}
Error SaveMethod(KCTreeBase& self, CCallFrame& frame) { return self.SaveMethod(frame); }

constexpr MethodEntry kTreeEntries[] = {
    Method<LoadMethod>("Load"),
    Method<CreateEmptyMethod>("CreateEmpty"),
    Method<SaveMethod>("Save"),
};

}  // namespace

constinit const MemberTable KCTreeBase::kMembers{kTreeEntries, &KCNodeBase::kMembers};

Error KCPropertyNode::ApplyOperator(const Subscript& /*at*/, OperatorWord op,
                                    const ObjectRef& operand, OperatorOptions& options) {
  if (op.Code() != OpCode::Assign) return KCNodeBase::ApplyOperator({}, op, operand, options);
  return AssignCopy(operand);
}

void KCNode::Construct(const CCallFrame& frame) {
  if (frame.GetArgCount() != 1 || !IsTreeTypeCode(frame.GetArgType(0))) return;
  const KCXmlWrapperBase* other = AsTreeNode(frame.FindArgObject(0, type::kAny).object);
  if (other != nullptr && !storage::IsMarked(other->Node(), true)) Assign(*other);
}

bool KCNode::GetDisplayString(std::string& text, std::int32_t index) const {
  text += kNodeName + ElementLabel(index);
  return true;
}

void KCTreeBase::Construct(const CCallFrame& frame) {
  Guarded([&] {
    switch (frame.GetArgCount()) {
      case 1:
        CreateEmpty(frame.GetArgInt(0));
        break;
      case 2:
        Load(frame.GetArgText(0), frame.GetArgInt(1));
        break;
      default:
        Release();
    }
    return Error::None;
  });
}

void KCTreeBase::EnsureDocument() {
  if (!IsValid()) CreateEmpty(0);
}

Error KCTreeBase::ClearData() {
  Release();
  EnsureDocument();
  return Error::None;
}

Error KCTreeBase::ResetValue() {
  EnsureDocument();
  storage::Reset(Node());
  return Error::None;
}

Error KCTreeBase::ApplyOperator(const Subscript& /*at*/, OperatorWord op, const ObjectRef& operand,
                                OperatorOptions& options) {
  if (op.Code() != OpCode::Assign) return KCNodeBase::ApplyOperator({}, op, operand, options);
  return AssignCopy(operand);
}

bool KCTreeBase::GetDisplayString(std::string& text, std::int32_t index) const {
  text += kTreeName + ElementLabel(index);
  return true;
}

bool KCTreeBase::CloneDocument(KCXmlWrapperBase* target, bool deep) {
  EnsureDocument();
  if (target == nullptr) return IsValid();
  KCXmlWrapperBase copy;
  if (!IsValid() || !copy.CreateEmpty(0)) return false;
  const Element root = copy.Node().ReplaceByCopy(Node(), deep);
  if (!root) return false;
  target->SetNode(root);
  return true;
}

Error KCTreeBase::LoadMethod(CCallFrame& frame) {
  const std::string path = frame.GetArgText(0);
  const std::int32_t tag = frame.GetArgInt(1);
  const Element before = Node();
  const bool loaded = Load(path, tag);
  // A document of another kind is let go; one that cannot be read leaves the tree as it was.
  if (!loaded && Node() != before) Release();
  return frame.SetReturnInt(loaded);
}

Error KCTreeBase::CreateEmptyMethod(CCallFrame& frame) {
  return frame.SetReturnInt(CreateEmpty(frame.GetArgInt(0)));
}

Error KCTreeBase::SaveMethod(CCallFrame& frame) {
  return frame.SetReturnInt(Save(frame.GetArgText(0)));
}

}  // namespace kavolt::tree
