// NUBO_CRT_OBJ: the core makes the tree types by type id.
#include <memory>

#include "abi/script_object.h"
#include "abi/tree_types.h"
#include "objects/tree/collections.h"
#include "objects/tree/nodes.h"

namespace kavolt::tree {
namespace {

using Made = std::unique_ptr<CScriptNuboObject>;
using Maker = Made (*)(const CCallFrame* frame);

template <class Node>
Made Construct(const CCallFrame* frame) {
  auto node = std::make_unique<Node>();
  if (frame != nullptr) node->Construct(*frame);
  return node;
}

template <TreeTypeId kId>
Made Plain(const CCallFrame* /*frame*/) {
  return std::make_unique<KCDataNode>(kId);
}

Made PlainNode(const CCallFrame* /*frame*/) { return std::make_unique<KCNode>(); }

Made PropertyNode(const CCallFrame* /*frame*/) { return std::make_unique<KCPropertyNode>(); }

Made PrefixCollection(const CCallFrame* frame) {
  auto collection = std::make_unique<KCCollectionOfNodes>(CodeOf(TreeTypeId::PrefixCollection));
  if (frame != nullptr) collection->Construct(*frame);
  return collection;
}

struct Kind {
  TreeTypeId id;
  Maker make;
};

constexpr Kind kKinds[] = {
    {TreeTypeId::PropertyNode, PropertyNode},
    {TreeTypeId::TreeNode, Construct<KCNode>},
    {TreeTypeId::NodeData, Plain<TreeTypeId::NodeData>},
    {TreeTypeId::DoubleData, Plain<TreeTypeId::DoubleData>},
    {TreeTypeId::IntData, Plain<TreeTypeId::IntData>},
    {TreeTypeId::VariantData, Plain<TreeTypeId::VariantData>},
    {TreeTypeId::DisplayInfo, Plain<TreeTypeId::DisplayInfo>},
    {TreeTypeId::Tree, Construct<KCTreeBase>},
    {TreeTypeId::PlainNode, PlainNode},
    {TreeTypeId::PrefixCollection, PrefixCollection},
};

Made Create(std::int32_t typeId, const CCallFrame* frame) {
  const TypeCode kind = ElementTypeOf(typeId);
  if (kind == CodeOf(TreeTypeId::TreeNode) && (typeId & abi::kCollectionFlag) != 0) {
    return std::make_unique<KCCollectionOfNodes>();
  }
  for (const auto& [id, make] : kKinds) {
    if (CodeOf(id) == kind) return make(frame);
  }
  return nullptr;
}

}  // namespace

KAVOLT_EXPORT void* NUBO_CRT_OBJ(std::int32_t typeId, abi::Word frame, abi::Word /*unused*/,
                                 std::int32_t mode) {
  if (abi::MakesNothing(mode)) return nullptr;
  Made made;
  Guarded([&] {
    made = Create(typeId, reinterpret_cast<const CCallFrame*>(frame));
    return Error::None;
  });
  return made.release();
}

static_assert(std::is_same_v<decltype(NUBO_CRT_OBJ), abi::CreateObjectEntry>);

}  // namespace kavolt::tree
