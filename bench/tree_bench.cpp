// Trees of 100,000 nodes through the core, against the XML library on its own, and against ten
// trees of a tenth of the size to show that the cost grows linearly.

#include <pugixml.hpp>

#include <string>

#include "abi/tree_types.h"
#include "comparison.h"
#include "core/values/value_loader.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

using benchmark::State;
using core::Value;

constexpr int kNodes = 100'000;
constexpr int kParts = 10;
constexpr char kFile[] = "tree.xml";
constexpr auto kTree = static_cast<nubo::TypeCode>(abi::TreeTypeId::Tree);
constexpr auto kTreeNode = static_cast<nubo::TypeCode>(abi::TreeTypeId::TreeNode);

struct Bench : test::Session {
  // Leaves n0, n1, ... below the root, each holding its number.
  Value Filled(int nodes) {
    Value tree = values.Create(kTree);
    const Value node = values.Create(kTreeNode);
    for (int i = 0; i < nodes; ++i) {
      tree.CallInto(&*node, "AddNumericNode", {i, "n" + std::to_string(i), 16});
    }
    return tree;
  }

  void Walk(const Value& tree) {
    const Value node = values.Create(kTreeNode);
    tree.TryInvoke(nubo::MemberKind::Getter, "FirstNode", {}, &*node);
    while (node.Call("IsValid") != 0) {
      benchmark::DoNotOptimize(node.Get<std::int32_t>("nVal"));
      node.TryInvoke(nubo::MemberKind::Getter, "NextNode", {}, &*node);
    }
  }

  core::ValueLibrary values{core};
};

template <int kCount, int kRepeats>
void Add(State& state) {
  Bench bench;
  for (auto _ : state) {
    for (int i = 0; i < kRepeats; ++i) benchmark::DoNotOptimize(bench.Filled(kCount));
  }
}

template <int kCount, int kRepeats>
void Walk(State& state) {
  Bench bench;
  const Value tree = bench.Filled(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kRepeats; ++i) bench.Walk(tree);
  }
}

void Save(State& state) {
  Bench bench;
  const Value tree = bench.Filled(kNodes);
  for (auto _ : state) {
    if (tree.Call("Save", {kFile}) != 1) state.SkipWithError("the tree was not saved");
  }
}

void LibrarySave(State& state) {
  Bench bench;
  bench.Filled(kNodes).Call("Save", {kFile});
  pugi::xml_document document;
  document.load_file(kFile);
  for (auto _ : state) document.save_file(kFile, "", pugi::format_raw);
}

void Load(State& state) {
  Bench bench;
  bench.Filled(kNodes).Call("Save", {kFile});
  const Value tree = bench.values.Create(kTree);
  for (auto _ : state) {
    if (tree.Call("Load", {kFile, 0}) != 1) state.SkipWithError("the tree did not load");
  }
  if (tree.Call("GetNodeCount") != kNodes) state.SkipWithError("the tree lost nodes");
}

void LibraryParse(State& state) {
  Bench bench;
  bench.Filled(kNodes).Call("Save", {kFile});
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(kFile));
  }
}

const Comparison kAdd("tree: add 100,000 nodes", Add<kNodes, 1>, "ten trees of 10,000",
                      Add<kNodes / kParts, kParts>, 1.5);
const Comparison kWalk("tree: walk 100,000 nodes", Walk<kNodes, 1>, "ten trees of 10,000",
                       Walk<kNodes / kParts, kParts>, 1.5);
const Comparison kSave("tree: save 100,000 nodes", Save, "XML library's save", LibrarySave, 3);
const Comparison kLoad("tree: load 100,000 nodes", Load, "XML library's parse", LibraryParse, 3);

}  // namespace
}  // namespace kavolt::bench
