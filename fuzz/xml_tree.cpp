// Storage documents from any bytes: a tree either refuses them unchanged, or holds a document that
// it can walk, save and load back to the same text.

#include <cstdlib>
#include <string>

#include "abi/tree_types.h"
#include "core/values/value_loader.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"
#include "support/session.h"

namespace {

using namespace kavolt;
using core::Value;

constexpr auto kTree = static_cast<nubo::TypeCode>(abi::TreeTypeId::Tree);
constexpr auto kTreeNode = static_cast<nubo::TypeCode>(abi::TreeTypeId::TreeNode);
constexpr int kMostVisits = 2000;

struct Fixture {
  test::Session session;
  core::ValueLibrary values{session.core};
};

std::string Xml(const core::ValueRef& node) { return node.Get<std::string>("XML"); }

void Require(bool condition) {
  if (!condition) std::abort();
}

// Reads every member that a leaf or a parent answers, depth first.
void Walk(Fixture& fixture, const core::ValueRef& node, int& visits) {
  if (++visits > kMostVisits) return;
  node.TryInvoke(nubo::MemberKind::Getter, "Text", {},
                 &*fixture.values.Create(nubo::type::kString));
  node.TryInvoke(nubo::MemberKind::Getter, "nVal", {}, &*fixture.values.Create(nubo::type::kInt));
  const Value series = fixture.values.Create(nubo::type::kLocalSeries | nubo::type::kDouble);
  node.TryInvoke(nubo::MemberKind::Getter, "dVals", {}, &*series);
  const Value child = fixture.values.Create(kTreeNode);
  node.TryInvoke(nubo::MemberKind::Getter, "FirstNode", {}, &*child);
  for (; child.Call("IsValid") != 0 && visits <= kMostVisits;
       child.TryInvoke(nubo::MemberKind::Getter, "NextNode", {}, &*child)) {
    Walk(fixture, child, visits);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  test::WriteFile("input.xml", platform::AsText({data, size}));
  const Value tree = fixture.values.Create(kTree);
  const std::string empty = Xml(tree);
  if (tree.Call("Load", {"input.xml", 0}) == 0) {
    Require(Xml(tree) == empty);
    return 0;
  }
  fuzz::Accepted();
  int visits = 0;
  Walk(fixture, tree, visits);
  const std::string loaded = Xml(tree);
  Require(tree.Call("Save", {"output.xml"}) == 1);
  const Value again = fixture.values.Create(kTree);
  Require(again.Call("Load", {"output.xml", 0}) == 1);
  Require(Xml(again) == loaded);
  return 0;
}
