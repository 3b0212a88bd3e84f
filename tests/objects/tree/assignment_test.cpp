#include "core/values/host_objects.h"
#include "framework/nubo/storage/node_access.h"
#include "platform/variant.h"
#include "tree_fixture.h"

namespace kavolt::test {
namespace {

using Assignment = TreeTest;
using nubo::MemberKind;

TEST_F(Assignment, ATreeNodeSharesWhileATreeCopies) {
  const Value tree = TreeOf("<a><b>1</b></a>");
  const Value a = Fetch(tree, "GetNode", {"a"});
  const Value shared = Create(kTreeNode);
  shared.Assign(a);
  Fetch(shared, "AddTextNode", {"2", "c", -1});
  EXPECT_EQ(Xml(a), "<a><b>1</b><c>2</c></a>");

  const Value copy = Create(kTree, {3});
  const Value node = Fetch(copy, "GetNode", {"x"});  // invalid, kept aside
  copy.Assign(a);
  EXPECT_EQ(Xml(copy), "<a><b>1</b><c>2</c></a>");
  Fetch(copy, "AddTextNode", {"3", "d", -1});
  EXPECT_EQ(Xml(a), "<a><b>1</b><c>2</c></a>");
  // The copy took the root's place in the tree's own document.
  EXPECT_EQ(copy.Call("Save", {"copy.xml"}), 1);
  EXPECT_EQ(Create(kTree, {"copy.xml", 0}).Get<std::string>("XML"),
            "<a><b>1</b><c>2</c><d>3</d></a>");
  EXPECT_EQ(node.Call("IsValid"), 0);

  const Value property = Create(CodeOf(TreeTypeId::PropertyNode));
  property.Assign(a);
  Fetch(property, "AddTextNode", {"4", "e", -1});
  EXPECT_EQ(Xml(a), "<a><b>1</b><c>2</c></a>");
  EXPECT_EQ(Fetch(property, "Parent").Call("IsValid"), 0);
}

TEST_F(Assignment, OnlyPlainAssignmentOfKnownKindsIsServed) {
  const Value tree = TreeOf("<a/>");
  EXPECT_EQ(tree.TryApply(nubo::OpCode::Add, tree), Error::NeedsBlock);
  EXPECT_EQ(tree.TryApply(nubo::OpCode::Assign, 3), Error::WrongObject);
  EXPECT_EQ(Xml(tree), "<KavoltStorage><a></a></KavoltStorage>");
}

TEST_F(Assignment, ANodeTravelsInAVariantAsItsDocument) {
  const Value tree = TreeOf("<a>1</a>");
  const Value variant = Create(type::kVariant);
  nubo::CScriptNuboObject::Variant document;
  ASSERT_EQ(tree->GetElementVariant(document, {}), Error::None);
  ASSERT_EQ(variant->SetElementVariant(document, {}), Error::None);
  const Value node = Create(kTreeNode);
  node.Assign(variant);
  EXPECT_EQ(Xml(node), "<KavoltStorage><a>1</a></KavoltStorage>");

  // A variant without a document leaves the node without an element.
  variant->SetElementVariant(nubo::CScriptNuboObject::Variant(2.0), {});
  node.Assign(variant);
  EXPECT_EQ(node.Call("IsValid"), 0);
}

TEST_F(Assignment, AStructureBecomesOneChildPerMember) {
  const auto structure = [](const Value& a, const Value& s, const Value& d) {
    return core::StructureObject({{"a", &*a}, {"s", &*s}, {"d", &*d}});
  };
  const Value a = Create(type::kInt, {3});
  const Value s = Create(type::kString, {"x"});
  const Value d = Doubles({1, 2, 3});
  core::StructureObject stored = structure(a, s, d);
  const Value node = Fetch(Create(kTree), "AddNode", {"n", -1});
  node.Assign(stored);
  node.Assign(stored);  // the children are used again
  EXPECT_EQ(Xml(node),
            "<n NodeID=\"37\"><a>3</a><s>x</s><d xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" "
            "dt:dt=\"bin.base64\" DataTypeID=\"65547\">AAAAAAAA8D8AAAAAAAAAQAAAAAAAAAhA</d></n>");

  const Value number = Create(type::kInt, {9});
  const Value text = Create(type::kString);
  const Value series = Doubles({});
  core::StructureObject loaded = structure(number, text, series);
  ASSERT_EQ(node->ExportToStruct({&loaded}), Error::None);
  EXPECT_EQ(number.Read<std::int32_t>(), 3);
  EXPECT_EQ(text.Read<std::string>(), "x");
  EXPECT_THAT(ElementsOf(series), ElementsAre(1, 2, 3));
  // Missing children read as zero and empty; a missing series fails the export.
  const Value empty = Fetch(Create(kTree), "AddNode", {"m", -1});
  EXPECT_EQ(empty->ExportToStruct({&loaded}), Error::OperatorNotSupported);
  EXPECT_EQ(number.Read<std::int32_t>(), 0);
}

TEST_F(Assignment, ANestedStructureIsMarkedOnce) {
  core::StructureObject inner({});
  core::StructureObject outer({{"in", &inner}});
  const Value node = Fetch(Create(kTree), "AddNode", {"n", -1});
  node.Assign(outer);
  node.Assign(outer);
  EXPECT_EQ(Xml(node), "<n NodeID=\"37\"><in NodeID=\"37\"></in></n>");
}

TEST_F(Assignment, AStructureNeverOverwritesAChildThatHasChildren) {
  const Value d = Doubles({1});
  core::StructureObject structure({{"a", &*d}});
  const Value tree = TreeOf("<a><x>1</x></a>");
  EXPECT_EQ(tree.TryApply(OpCode::Assign, structure), Error::OperatorNotSupported);
  EXPECT_EQ(Xml(tree), "<KavoltStorage><a><x>1</x></a></KavoltStorage>");
}

// The tree of the core's own kind that the exchange copies from or into.
class ExchangeValue final : public nubo::CScriptNuboObject {
 public:
  explicit ExchangeValue(platform::xml::Element source)
      : CScriptNuboObject(type::kStorage), source_(std::move(source)) {}

  void* GetTypedPtr(nubo::TypeCode code, const nubo::Subscript* /*at*/) override {
    return code == type::kStorage ? this : nullptr;
  }
  nubo::Error LockElement(void*& out, std::int32_t /*size*/, const nubo::Subscript&) override {
    out = new nubo::CXmlNodeSet(source_);
    return nubo::Error::None;
  }

 private:
  platform::xml::Element source_;
};

TEST_F(Assignment, AnExchangeValueFillsTheNodeWithTypedLeaves) {
  const platform::xml::Element source = platform::xml::Element::Parse(
      "<s><n NodeID=\"16\">5</n><g><d NodeID=\"14\">2.5</d></g><t>x</t></s>");
  ExchangeValue exchange(source);
  const Value tree = Create(kTree);
  tree.Assign(exchange);
  EXPECT_EQ(Xml(tree),
            "<KavoltStorage><n NodeID=\"16\">5</n><g><d NodeID=\"14\">2.5</d></g>"
            "<t NodeID=\"11\">x</t></KavoltStorage>");
}

}  // namespace
}  // namespace kavolt::test
