#include <cmath>

#include "tree_fixture.h"

namespace kavolt::test {
namespace {

using Members = TreeTest;
using nubo::MemberKind;

TEST_F(Members, LeavesReadAndWriteTheirTexts) {
  const Value tree = TreeOf("<a><b>1</b>x<c>2</c></a><n>12abc</n>");
  const Value a = Fetch(tree, "GetNode", {"a"});
  EXPECT_EQ(a.Get<std::string>("Text"), "1x2");
  EXPECT_EQ(a.TryInvoke(MemberKind::Getter, "strVal", {}, &*Create(type::kString)),
            Error::NeedsLeaf);
  // A store into an element with children would lose them, so it is refused.
  for (const char* property : {"strVal", "nVal", "dVal"}) {
    EXPECT_EQ(a.TryInvoke(MemberKind::Setter, property, {1}, nullptr), Error::NeedsLeaf);
  }
  EXPECT_EQ(a.Get<std::string>("Text"), "1x2");

  const Value n = Fetch(tree, "GetNode", {"n"});
  EXPECT_EQ(n.Get<std::int32_t>("nVal"), 12);
  n.Set("dVal", 0.1);
  EXPECT_EQ(n.Get<double>("dVal"), 0.1);
  n.Set("strVal", "a<b");
  EXPECT_EQ(Xml(n), "<n>a&lt;b</n>");
  a.Set("Text", "flat");
  EXPECT_EQ(Xml(a), "<a>flat</a>");
}

TEST_F(Members, AMissingValueStaysMissing) {
  const Value n = Fetch(TreeOf("<n/>"), "GetNode", {"n"});
  n.Set("dVal", kMissingValue);
  EXPECT_EQ(Xml(n), "<n>--</n>");
  EXPECT_EQ(n.Get<double>("dVal"), kMissingValue);
  EXPECT_EQ(n.Call("SetAttribute", {"w", kMissingValue}), 1);
  const Value number = Create(type::kDouble);
  EXPECT_EQ(n.Call("GetAttribute", {"w", number}), 1);
  EXPECT_EQ(number.Read<double>(), kMissingValue);
  for (double unwritable : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    n.Set("dVal", 1.5);
    n.Set("dVal", unwritable);
    EXPECT_EQ(Xml(n), "<n w=\"--\">--</n>");
    EXPECT_EQ(n.Get<double>("dVal"), kMissingValue);
  }
}

TEST_F(Members, AttributesHaveTheirDefaults) {
  const Value tree = TreeOf("<a Show=\"7\"/><b/>");
  const Value a = Fetch(tree, "GetNode", {"a"});
  const Value b = Fetch(tree, "GetNode", {"b"});
  EXPECT_EQ(a.Get<std::int32_t>("Show"), 1);
  EXPECT_EQ(b.Get<std::int32_t>("Show"), -1);
  EXPECT_EQ(b.Get<std::int32_t>("Enable"), -1);
  EXPECT_EQ(b.Get<std::int32_t>("ID"), -1);
  b.Set("ID", -5);
  EXPECT_EQ(b.Get<std::int32_t>("ID"), -5);
  // The frame-checked properties refuse an argument to a read.
  EXPECT_EQ(a.TryInvoke(MemberKind::Getter, "Show", {1}, &*Create(type::kInt)),
            Error::BadPropertyRead);

  const Value number = Create(type::kDouble);
  EXPECT_EQ(a.Call("SetAttribute", {"w", 2.5}), 1);
  EXPECT_EQ(a.Call("GetAttribute", {"w", number}), 1);
  EXPECT_EQ(number.Read<double>(), 2.5);
  number.Write(9.0);
  EXPECT_EQ(a.Call("GetAttribute", {"missing", number}), 0);
  EXPECT_EQ(number.Read<double>(), 9);
  EXPECT_EQ(a.Call("SetAttribute", {"bad name", 1}), 0);
  EXPECT_EQ(a.Call("RemoveAttribute", {"w"}), 1);
  EXPECT_EQ(a.Call("RemoveAttribute", {"w"}), 0);
}

TEST_F(Members, NewChildrenGetFreeNumberedNames) {
  const Value tree = TreeOf("<string1/><string3/>");
  EXPECT_EQ(Fetch(tree, "AddTextNode", {"t", "", -1}).Get<std::string>("tagName"), "string4");
  EXPECT_EQ(Fetch(tree, "AddNumericNode", {7, "", -1}).Get<std::string>("tagName"), "int1");
  const Value real = Fetch(tree, "AddNumericNode", {2.5, "", 3});
  EXPECT_EQ(Xml(real), "<double1 NodeID=\"3\">2.5</double1>");
  const Value empty = Fetch(tree, "AddNode", {"", -5});
  EXPECT_EQ(Xml(empty), "<Empty1></Empty1>");
  EXPECT_EQ(tree.Call("GetNodeCount"), 6);

  const Value made = Fetch(tree, "CreateNode", {"loose", 1, "x"});
  EXPECT_EQ(Xml(made), "<loose NodeID=\"1\">x</loose>");
  EXPECT_EQ(tree.Call("GetNodeCount"), 6);
  EXPECT_EQ(tree.TryCall("CreateNode", {"", 1}), Error::NotAllocated);
  EXPECT_EQ(tree.TryCall("AddNode", {"bad name", 1}), Error::WrongObject);
  EXPECT_EQ(tree.TryCall("AddTextNode", {"t"}), Error::ArgumentCount);
}

TEST_F(Members, NavigationSkipsTextAndComments) {
  const Value tree = TreeOf("<a/>text<!-- note --><b/>");
  const Value first = FetchProperty(tree, "FirstNode");
  EXPECT_EQ(first.Get<std::string>("tagName"), "a");
  EXPECT_EQ(FetchProperty(first, "NextNode").Get<std::string>("tagName"), "b");
  EXPECT_EQ(FetchProperty(tree, "LastNode").Get<std::string>("tagName"), "b");
  EXPECT_EQ(FetchProperty(first, "PrevNode").Call("IsValid"), 0);
  EXPECT_EQ(Fetch(first, "Parent").Get<std::string>("tagName"), "KavoltStorage");
  EXPECT_EQ(Fetch(tree, "Parent").Call("IsValid"), 0);
  EXPECT_EQ(Fetch(tree, "GetNode", {"A"}).Call("IsValid"), 0);
}

TEST_F(Members, ChildrenAreRemovedByPositionNameNodeOrPrefix) {
  const Value tree = TreeOf("<a/><b/><tmp1/><keep/><TMP2/>");
  EXPECT_EQ(tree.Call("RemoveChild", {1}), 1);
  EXPECT_EQ(tree.Call("RemoveChild", {9}), 0);
  EXPECT_EQ(tree.Call("RemoveChild", {"a"}), 1);
  EXPECT_EQ(tree.TryCall("RemoveChild", {Create(type::kString)}), Error::WrongObject);
  EXPECT_EQ(tree.Call("RemoveChildrenWithPrefix", {"tmp"}), 2);
  EXPECT_EQ(Xml(tree), "<KavoltStorage><keep></keep></KavoltStorage>");
  const Value keep = Fetch(tree, "GetNode", {"keep"});
  EXPECT_EQ(tree.Call("RemoveChild", {keep}), 1);
  EXPECT_EQ(tree.Call("Remove"), 0);  // the root stays
}

TEST_F(Members, ANodeThatSharesTheRootCannotRemoveIt) {
  const Value tree = TreeOf("<a>1</a>");
  const Value root = Create(kTreeNode);
  root.Assign(tree);
  EXPECT_EQ(root.Call("Remove"), 0);
  EXPECT_EQ(tree.Call("Save", {"kept.xml"}), 1);
  EXPECT_EQ(Create(kTree, {"kept.xml", 0}).Get<std::string>("XML"),
            "<KavoltStorage><a>1</a></KavoltStorage>");
}

TEST_F(Members, RemovedAndClonedNodesStayUsable) {
  const Value tree = TreeOf("<a><b>1</b></a>");
  const Value a = Fetch(tree, "GetNode", {"a"});
  const Value clone = Fetch(a, "Clone", {1});
  EXPECT_EQ(a.Call("Remove"), 1);
  EXPECT_EQ(Xml(tree), "<KavoltStorage></KavoltStorage>");
  EXPECT_EQ(Xml(a), "<a><b>1</b></a>");
  Fetch(a, "AddTextNode", {"2", "c", -1});
  EXPECT_EQ(tree.Call("AddNode", {a, 1}), 1);
  EXPECT_EQ(tree.Call("AddNode", {clone, 0}), 1);
  EXPECT_EQ(Xml(tree), "<KavoltStorage><a><b>1</b><c>2</c></a><a></a></KavoltStorage>");
}

TEST_F(Members, TheXmlOfARemovedOrClonedNodeCanBeReplaced) {
  const Value tree = TreeOf("<a><b>1</b></a>");
  const Value a = Fetch(tree, "GetNode", {"a"});
  const Value clone = Fetch(a, "Clone", {1});
  clone.Set("XML", "<z>2</z>");
  EXPECT_EQ(Xml(clone), "<z>2</z>");
  ASSERT_EQ(a.Call("Remove"), 1);
  a.Set("XML", "<y/>");
  EXPECT_EQ(tree.Call("AddNode", {a, 1}), 1);
  EXPECT_EQ(tree.Call("AddNode", {clone, 1}), 1);
  EXPECT_EQ(Xml(tree), "<KavoltStorage><y></y><z>2</z></KavoltStorage>");
}

TEST_F(Members, CombineMergesByNodeId) {
  const Value tree = TreeOf("<p NodeID=\"1\"/><q NodeID=\"2\"><x NodeID=\"5\"/></q>");
  const Value other = TreeOf("<q NodeID=\"2\"><y NodeID=\"6\">y</y></q><r NodeID=\"3\"/>");
  EXPECT_EQ(tree.Call("Combine", {other, 0}), 1);
  EXPECT_EQ(Xml(tree),
            "<KavoltStorage><p NodeID=\"1\"></p><q NodeID=\"2\"><x NodeID=\"5\"></x>"
            "<y NodeID=\"6\">y</y></q><r NodeID=\"3\"></r></KavoltStorage>");
  const std::string before = Xml(tree);
  EXPECT_EQ(tree.Call("Combine", {TreeOf("<z/>"), 0}), 0);
  EXPECT_EQ(Xml(tree), before);
  EXPECT_EQ(tree.TryCall("Combine", {1, 0}), Error::WrongObject);
}

TEST_F(Members, TypedArraysTakeOnlyTheirKind) {
  const Value tree = TreeOf("<d/>");
  const Value d = Fetch(tree, "GetNode", {"d"});
  EXPECT_EQ(d.TryInvoke(MemberKind::Setter, "nVals", {Doubles({1})}, nullptr), Error::WrongObject);
  EXPECT_EQ(d.TryInvoke(MemberKind::Setter, "dVals2", {Doubles({1})}, nullptr), Error::WrongObject);
  const Value matrix = Create(type::kLocalMatrix | type::kDouble);
  EXPECT_EQ(d.TryInvoke(MemberKind::Getter, "dVals", {}, &*matrix), Error::WrongObject);
  EXPECT_EQ(d.TryInvoke(MemberKind::Getter, "dVals", {}, nullptr), Error::BadPropertyRead);

  // The bytes are taken as they are, not converted.
  const Value ints = Create(type::kLocalSeries | type::kUInt);
  d.Set("dVals", Doubles({1}));
  EXPECT_EQ(d.TryInvoke(MemberKind::Getter, "nVals", {}, &*ints), Error::None);
  EXPECT_THAT((Elements<std::uint32_t>(ints, 2)), ElementsAre(0, 0x3FF00000));
  // Text is no typed array.
  d.Set("strVal", "plain");
  EXPECT_EQ(d.TryInvoke(MemberKind::Getter, "dVals", {}, &*Doubles({})),
            Error::OperatorNotSupported);
}

TEST_F(Members, EachTypedArrayStoresItsElementsBytes) {
  const Value d = Fetch(TreeOf("<d/>"), "AddNode", {"d", -1});
  const struct {
    const char* property;
    nubo::TypeCode written, read;  // the unsigned twin reads what the signed type wrote
    const char* base64;
  } cases[] = {
      {"fVals", type::kFloat, type::kFloat, "AACAPwAAAEAAAEBA"},
      {"nVals", type::kInt, type::kUInt, "AQAAAAIAAAADAAAA"},
      {"sVals", type::kUShort, type::kShort, "AQACAAMA"},
      {"bVals", type::kChar, type::kByte, "AQID"},
  };
  for (const auto& c : cases) {
    const Value written = Create(type::kLocalSeries | c.written, {3});
    for (int i = 0; i < 3; ++i) written[i].Write(i + 1);
    d.Set(c.property, written);
    EXPECT_THAT(Xml(d), testing::HasSubstr(std::string(">") + c.base64 + "<")) << c.property;
    const Value read = Create(type::kLocalSeries | c.read);
    ASSERT_EQ(d.TryInvoke(MemberKind::Getter, c.property, {}, &*read), Error::None) << c.property;
    EXPECT_THAT(Elements(read, read->GetDisplayCount()), ElementsAre(1, 2, 3)) << c.property;
  }

  const Value texts = Create(type::kStringArray);
  ASSERT_EQ(texts->SetFromTextList({"one", "", "three"}), Error::None);
  d.Set("strVals", texts);
  EXPECT_THAT(Xml(d), testing::HasSubstr(">b25lAAB0aHJlZQAA<"));
  const Value back = Create(type::kStringArray);
  ASSERT_EQ(d.TryInvoke(MemberKind::Getter, "strVals", {}, &*back), Error::None);
  std::vector<std::string> read;
  for (std::string text; back->GetItemText(text, static_cast<std::int32_t>(read.size()));) {
    read.push_back(text);
  }
  EXPECT_THAT(read, ElementsAre("one", "", "three"));
}

TEST_F(Members, AnInvalidNodeAnswersNotAllocated) {
  const Value node = Create(kTreeNode);
  for (const char* method : {"GetNode", "AddNode", "AddTextNode", "CreateNode", "GetNodeCount",
                             "Parent", "Clone", "Replace", "RemoveChild", "Combine"}) {
    EXPECT_EQ(node.TryCall(method, {"a", 1, "b"}), Error::NotAllocated) << method;
  }
  for (const char* property : {"Text", "strVal", "nVal", "ID", "tagName", "FirstNode"}) {
    EXPECT_EQ(node.TryInvoke(MemberKind::Getter, property, {}, &*Create(kTreeNode)),
              Error::NotAllocated)
        << property;
  }
  EXPECT_EQ(node.Call("IsValid"), 0);
  EXPECT_EQ(node.Call("RemoveAttribute", {"a"}), 0);
  EXPECT_EQ(node.TryCall("Reset"), Error::None);
  EXPECT_EQ(node.TryCall("Remove"), Error::None);
}

TEST_F(Members, APlaceholderReadsAsEmpty) {
  const Value tree = TreeOf("<p TNIFfdfsmvgeksfdf=\"1\"/>");
  const Value p = Fetch(tree, "GetNode", {"p"});
  EXPECT_EQ(p.Call("IsValid"), 0);
  EXPECT_EQ(p.TryInvoke(MemberKind::Getter, "nVal", {}, &*Create(type::kInt)),
            Error::EmptyPlaceholder);
  // A TreeNode made from it, or assigned it, has no element.
  EXPECT_EQ(Create(kTreeNode, {p}).Call("IsValid"), 0);
  const Value node = Fetch(tree, "GetNode", {"p"});
  node.Assign(p);
  EXPECT_EQ(node.Display(), "TreeNode[Invalid]");
}

}  // namespace
}  // namespace kavolt::test
