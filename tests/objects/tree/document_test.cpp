#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "framework/nubo/storage/xml_wrapper.h"
#include "support/sandbox.h"
#include "tree_fixture.h"

namespace kavolt::test {
namespace {

namespace fs = std::filesystem;

using Document = TreeTest;

constexpr char kEmptyTree[] = "<KavoltStorage></KavoltStorage>";

TEST_F(Document, TheFactoryMakesEachKindByItsId) {
  auto* const create =
      core.Plugin(abi::kTreeTypesLibrary).Find<abi::CreateObjectEntry>(abi::kCreateObjectName);
  ASSERT_NE(create, nullptr);
  const struct {
    std::int32_t id;
    std::int32_t mode;
    nubo::TypeCode made;  // 0 for nothing
  } cases[] = {
      {106, 0, 106}, {107, 2, 107},       {108, 3, 108}, {112, 0, 112},
      {113, 0, 113}, {114, 0, kTreeNode}, {115, 0, 115}, {kChildren, 0, kChildren},
      {0, 0, 0},     {105, 0, 0},         {116, 0, 0},   {113, 5, 0},
      {107, 1, 0},   {107, 7, 0},
  };
  for (const auto& c : cases) {
    const nubo::ValuePtr made(static_cast<nubo::CScriptNuboObject*>(create(c.id, 0, 0, c.mode)));
    EXPECT_EQ(made ? made->GetTypeCode() : 0, c.made) << c.id << " in mode " << c.mode;
  }
}

TEST_F(Document, APathIsMadeForAStoreAndOnlyThen) {
  const Value tree = Create(kTree);
  EXPECT_EQ(SetAt(tree, {"a", "b"}, "nVal", 5), Error::None);
  EXPECT_EQ(Xml(tree), "<KavoltStorage><a><b>5</b></a></KavoltStorage>");
  EXPECT_EQ(tree.GetAt<std::int32_t>(std::vector<std::string>{"A", "B"}, "nVal"), 5);

  // Neither a read nor a refused store leaves anything behind.
  const std::vector<std::string> missing = {"a", "c", "d"};
  EXPECT_EQ(tree.TryInvokeAt(missing, nubo::MemberKind::Getter, "nVal", {}, nullptr),
            Error::PathNotFound);
  EXPECT_EQ(SetAt(tree, missing, "nVal", "five"), Error::Refused);
  EXPECT_EQ(SetAt(tree, {"x", "y"}, "nVal", "five"), Error::Refused);
  EXPECT_EQ(Xml(tree), "<KavoltStorage><a><b>5</b></a></KavoltStorage>");
}

TEST_F(Document, DoublesAreStoredAsBase64ThatOtherReadersAccept) {
  const Value tree = Create(kTree);
  const Value node = Fetch(tree, "AddNode", {"d", -1});
  node.Set("dVals", Doubles({1, 2, 3}));
  EXPECT_EQ(tree.Call("Save", {"doubles.xml"}), 1);

  const std::string saved = ReadFile("doubles.xml");
  EXPECT_THAT(saved, testing::HasSubstr(">AAAAAAAA8D8AAAAAAAAAQAAAAAAAAAhA<"));
  EXPECT_THAT(saved, testing::HasSubstr("dt:dt=\"bin.base64\""));
  EXPECT_EQ(RunCommand("xmllint --noout doubles.xml 2>&1").status, 0);

  const Value loaded = Create(kTree, {"doubles.xml", 0});
  const Value series = Create(type::kLocalSeries | type::kDouble);
  EXPECT_EQ(
      Fetch(loaded, "GetNode", {"d"}).TryInvoke(nubo::MemberKind::Getter, "dVals", {}, &*series),
      Error::None);
  EXPECT_THAT(ElementsOf(series), ElementsAre(1, 2, 3));
}

TEST_F(Document, WrappedBase64IsRead) {
  WriteFile("wrapped.xml",
            "<KavoltStorage xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">"
            "<d dt:dt=\"bin.base64\">AAAAAAAA8D8AAAAA\n  AAAAQAAAAAAAAAhA\n</d></KavoltStorage>");
  const Value tree = Create(kTree, {"wrapped.xml", 0});
  const Value series = Create(type::kLocalSeries | type::kDouble);
  EXPECT_EQ(
      Fetch(tree, "GetNode", {"d"}).TryInvoke(nubo::MemberKind::Getter, "dVals", {}, &*series),
      Error::None);
  EXPECT_THAT(ElementsOf(series), ElementsAre(1, 2, 3));
}

TEST_F(Document, AnElementsXmlDeclaresTheDataTypesThatItUses) {
  WriteFile("outer.xml",
            "<KavoltStorage xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">"
            "<d dt:dt=\"bin.base64\">AAAAAAAA8D8=</d><t>x</t></KavoltStorage>");
  const Value tree = Create(kTree, {"outer.xml", 0});
  const std::string d = Xml(Fetch(tree, "GetNode", {"d"}));
  EXPECT_EQ(d,
            "<d xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"
            "AAAAAAAA8D8=</d>");
  EXPECT_EQ(Xml(Fetch(tree, "GetNode", {"t"})), "<t>x</t>");

  const Value other = TreeOf("<x/>");
  Fetch(other, "GetNode", {"x"}).Set("XML", d);
  ASSERT_EQ(other.Call("Save", {"moved.xml"}), 1);
  EXPECT_EQ(RunCommand("xmllint --noout moved.xml 2>&1").status, 0);
}

TEST_F(Document, TheDocumentTagIsCheckedOnLoading) {
  const Value tagged = Create(kTree, {7});
  EXPECT_EQ(Xml(tagged), "<KavoltStorage atp=\"7\"></KavoltStorage>");
  ASSERT_EQ(tagged.Call("Save", {"tagged.xml"}), 1);

  const Value tree = Create(kTree);
  EXPECT_EQ(tree.Call("Load", {"tagged.xml", 8}), 0);
  EXPECT_EQ(tree.Call("IsValid"), 0);
  // One refusal does not spoil the tree for what follows.
  EXPECT_EQ(tree.Call("Load", {"tagged.xml", 7}), 1);
  EXPECT_EQ(tree.Call("Load", {"tagged.xml", 0}), 1);
  EXPECT_EQ(tree.Call("Load", {"tagged.xml", 8}), 0);
  EXPECT_EQ(tree.Call("CreateEmpty", {0}), 1);
  EXPECT_EQ(Xml(tree), kEmptyTree);
}

TEST_F(Document, BadDocumentsAreRefusedAndChangeNothing) {
  std::string deep;
  for (int i = 0; i < 1200; ++i) deep += "<a>";
  for (int i = 0; i < 1200; ++i) deep += "</a>";
  const std::string documents[] = {
      "<KavoltStorage><a></KavoltStorage>",
      "<KavoltStorage/><second/>",
      "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><KavoltStorage>&e;</KavoltStorage>",
      "<KavoltStorage>" + deep + "</KavoltStorage>",
      "<KavoltStorage xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">"
      "<d dt:dt=\"bin.base64\">AAA*</d></KavoltStorage>",
  };
  const Value tree = TreeOf("<kept>1</kept>");
  const std::string before = Xml(tree);
  for (const std::string& document : documents) {
    WriteFile("bad.xml", document);
    EXPECT_EQ(tree.Call("Load", {"bad.xml", 0}), 0) << document;
    EXPECT_EQ(tree.TryInvoke(nubo::MemberKind::Setter, "XML", {document}, nullptr), Error::Refused)
        << document;
    EXPECT_EQ(Xml(tree), before);
  }
  EXPECT_EQ(tree.Call("Load", {"missing.xml", 0}), 0);
  EXPECT_EQ(Xml(tree), before);
}

TEST_F(Document, AFailedSaveLeavesTheOldFileWhole) {
  const Value small = TreeOf("<a>1</a>");
  ASSERT_EQ(small.Call("Save", {"kept.xml"}), 1);
  const std::string old = ReadFile("kept.xml");
  const auto entries = [] {
    return std::distance(fs::directory_iterator("."), fs::directory_iterator());
  };
  const auto entriesBefore = entries();

  const Value large = TreeOf("<a>" + std::string(100000, 'x') + "</a>");
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit before = limit;
  limit.rlim_cur = 4096;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::int32_t saved = large.Call("Save", {"kept.xml"});
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(saved, 0);
  EXPECT_EQ(ReadFile("kept.xml"), old);
  EXPECT_EQ(entries(), entriesBefore);  // no draft is left behind
  EXPECT_EQ(large.Call("Save", {"no/such/folder/tree.xml"}), 0);
}

TEST_F(Document, AClearedTreeIsEmptyAgain) {
  const Value tree = TreeOf("<a><b/></a>");
  EXPECT_EQ(tree.Display(), "Tree[KavoltStorage...]");
  EXPECT_EQ(tree->ClearData(), Error::None);
  EXPECT_EQ(Xml(tree), kEmptyTree);
  const Value reset = TreeOf("<a>1</a>");
  reset.Call("Reset");
  EXPECT_EQ(Xml(reset), kEmptyTree);
  EXPECT_EQ(Create(kTreeNode).Display(), "TreeNode[Invalid]");
}

TEST_F(Document, ACloneOfTheDocumentStandsApart) {
  const Value tree = Create(kTree, {7});
  Fetch(tree, "AddTextNode", {"1", "a", 2});
  auto& source = dynamic_cast<nubo::KCXmlWrapperBase&>(*tree);
  const std::string before = Xml(tree);

  const Value deep = Create(kTreeNode);
  ASSERT_TRUE(source.CloneDocument(&dynamic_cast<nubo::KCXmlWrapperBase&>(*deep), true));
  EXPECT_EQ(Xml(deep), before);
  // The clone is the root of a document of its own.
  EXPECT_EQ(Fetch(deep, "Parent").Call("IsValid"), 0);
  Fetch(deep, "AddTextNode", {"2", "b", -1});
  EXPECT_EQ(Xml(tree), before);

  const Value shallow = Create(kTreeNode);
  ASSERT_TRUE(source.CloneDocument(&dynamic_cast<nubo::KCXmlWrapperBase&>(*shallow), false));
  EXPECT_EQ(Xml(shallow), "<KavoltStorage atp=\"7\"></KavoltStorage>");

  // A tree that let go of its document makes itself a new one first.
  ASSERT_EQ(tree.Call("Save", {"tagged.xml"}), 1);
  ASSERT_EQ(tree.Call("Load", {"tagged.xml", 8}), 0);
  ASSERT_EQ(tree.Call("IsValid"), 0);
  EXPECT_TRUE(source.CloneDocument(nullptr, true));
  EXPECT_EQ(Xml(tree), kEmptyTree);
  // Only a tree has a document of its own to clone.
  EXPECT_FALSE(dynamic_cast<nubo::KCXmlWrapperBase&>(*deep).CloneDocument(nullptr, true));
}

}  // namespace
}  // namespace kavolt::test
