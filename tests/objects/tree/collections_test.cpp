#include "framework/nubo/collection.h"
#include "tree_fixture.h"

namespace kavolt::test {
namespace {

class Collections : public TreeTest {
 protected:
  std::vector<std::string> TagsOf(const ValueRef& collection) {
    std::vector<std::string> tags;
    const std::int32_t count = collection.Call("Count");
    for (std::int32_t i = 0; i < count; ++i) {
      tags.push_back(Fetch(collection, "Item", {i}).Get<std::string>("tagName"));
    }
    return tags;
  }
};

TEST_F(Collections, ChildrenFollowTheirParent) {
  const Value tree = TreeOf("<b/><!-- c --><a/>");
  const Value children = Create(kChildren);
  ASSERT_EQ(tree.TryInvoke(nubo::MemberKind::Getter, "Children", {}, &*children), Error::None);
  EXPECT_THAT(TagsOf(children), ElementsAre("b", "a"));
  Fetch(tree, "AddNode", {"z", -1});
  EXPECT_EQ(children.Call("Count"), 3);
  for (const std::int32_t outside : {3, -1}) {
    EXPECT_EQ(children.TryInvoke(nubo::MemberKind::Method, "Item", {outside}, &*Create(kTreeNode)),
              Error::OutOfRange);
  }
  EXPECT_EQ(children.TryCall("Item", {0}), Error::WrongObject);
  EXPECT_EQ(Fetch(children, "Item", {"a"}).Get<std::string>("tagName"), "a");
  EXPECT_EQ(Fetch(children, "Item", {"q"}).Call("IsValid"), 0);

  const Value copy = Create(kChildren);
  copy.Assign(children);
  EXPECT_THAT(TagsOf(copy), ElementsAre("b", "a", "z"));
  EXPECT_EQ(Create(kChildren).TryCall("Count"), Error::NoBlock);
}

TEST_F(Collections, AnIndexNeverGivesAChildThatWasRemoved) {
  const Value tree = TreeOf("<a/><b/>");
  const Value children = Create(kChildren);
  ASSERT_EQ(tree.TryInvoke(nubo::MemberKind::Getter, "Children", {}, &*children), Error::None);
  ASSERT_EQ(children.Call("Count"), 2);
  EXPECT_EQ(tree.Call("RemoveChild", {0}), 1);
  EXPECT_EQ(Fetch(children, "Item", {0}).Get<std::string>("tagName"), "b");
  EXPECT_EQ(children.TryInvoke(nubo::MemberKind::Method, "Item", {1}, &*Create(kTreeNode)),
            Error::OutOfRange);
}

TEST_F(Collections, APrefixSelectsNumberedChildrenInOrder) {
  const Value tree = TreeOf("<item10/><Item2/><item/><itemX/><item3/>");
  const Value numbered = Create(CodeOf(TreeTypeId::PrefixCollection), {tree, "item"});
  EXPECT_THAT(TagsOf(numbered), ElementsAre("item", "Item2", "item3", "item10"));
}

TEST_F(Collections, EnumerationWalksEveryPosition) {
  const Value tree = TreeOf("<a/><b/>");
  const Value children = Create(kChildren);
  ASSERT_EQ(tree.TryInvoke(nubo::MemberKind::Getter, "Children", {}, &*children), Error::None);
  auto& collection = dynamic_cast<nubo::KCCollectionBase&>(*children);
  ASSERT_TRUE(collection.IsNotEmpty());
  const Value node = Create(kTreeNode);
  std::vector<std::string> seen;
  for (std::int32_t position = 1; position != 0;) {
    ASSERT_EQ(collection.NextItem(position, *node), Error::None);
    seen.push_back(node.Get<std::string>("tagName"));
  }
  EXPECT_THAT(seen, ElementsAre("a", "b"));
  std::int32_t past = 3;
  EXPECT_EQ(collection.NextItem(past, *node), Error::OutOfRange);
}

}  // namespace
}  // namespace kavolt::test
