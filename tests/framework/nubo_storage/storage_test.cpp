#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/nubo/storage/element_tree.h"
#include "framework/nubo/storage/element_values.h"
#include "framework/nubo/storage/node_access.h"
#include "framework/nubo/storage/xml_wrapper.h"

namespace kavolt::nubo {
namespace {

using platform::xml::Element;
using testing::ElementsAre;

Element Parse(std::string_view text) {
  Element root = Element::Parse(text);
  EXPECT_TRUE(root.IsValid()) << text;
  return root;
}

std::vector<std::string> Tags(const std::vector<storage::NumberedChild>& children) {
  std::vector<std::string> tags;
  for (const auto& child : children) tags.emplace_back(child.element.GetTagName());
  return tags;
}

TEST(ElementTree, NumberedChildrenAreSortedByTheirNumbers) {
  const Element root = Parse("<r><Data10/><Data2/><Data/><Datax/><data3/></r>");
  EXPECT_THAT(Tags(storage::SelectChildren(root, "Data", true)),
              ElementsAre("Data", "Data2", "Data10"));
  EXPECT_THAT(Tags(storage::SelectChildren(root, "Data", false)),
              ElementsAre("Data", "Data2", "data3", "Data10"));
  // Equal numbers end in the order that the exchanges leave them.
  const Element equal = Parse("<r><n3 k='a'/><n2 k='a'/><n02 k='b'/><n1/></r>");
  std::vector<std::string> keys;
  for (const auto& child : storage::SelectChildren(equal, "n", true)) {
    keys.push_back(storage::StringAttribute(child.element, "k").value_or("-"));
  }
  EXPECT_THAT(keys, ElementsAre("-", "b", "a", "a"));
}

TEST(ElementTree, AChainOfPlaceholdersGoesUpToWhatHoldsAValue) {
  const Element root = Parse("<r/>");
  const std::vector<std::string> path = {"a", "b", "c"};
  const Element c = storage::WalkPath(root, path, true, false, true);
  ASSERT_TRUE(c.IsValid());
  EXPECT_TRUE(storage::IsMarked(c, true));
  EXPECT_TRUE(storage::RemoveMarkedChain(c));
  EXPECT_EQ(root.GetXmlText(), "<r></r>");

  // A marked element that holds another child keeps it.
  const Element kept = Parse("<r><a TNIFfdfsmvgeksfdf='1'><v>7</v></a></r>");
  const Element b = storage::WalkPath(kept, path, true, false, true);
  EXPECT_TRUE(storage::RemoveMarkedChain(b));
  EXPECT_EQ(kept.GetXmlText(), "<r><a TNIFfdfsmvgeksfdf=\"1\"><v>7</v></a></r>");

  // So does one that carries an attribute of its own.
  const Element flagged = Parse("<r><a TNIFfdfsmvgeksfdf='1' Show='0'/></r>");
  EXPECT_TRUE(storage::RemoveMarkedChain(storage::WalkPath(flagged, path, true, false, true)));
  EXPECT_EQ(flagged.GetXmlText(), "<r><a TNIFfdfsmvgeksfdf=\"1\" Show=\"0\"></a></r>");
  // And the root of the document, whatever a stored file has marked.
  const Element marked = Parse("<r TNIFfdfsmvgeksfdf='1'/>");
  EXPECT_TRUE(storage::RemoveMarkedChain(storage::WalkPath(marked, path, true, false, true)));
  EXPECT_TRUE(marked.IsRoot());
  EXPECT_EQ(marked.GetXmlText(), "<r TNIFfdfsmvgeksfdf=\"1\"></r>");

  const Element stored = storage::WalkPath(root, path, true, false, true);
  ASSERT_EQ(storage::WriteInt(stored, 5), Error::None);
  EXPECT_TRUE(storage::ClearMarkerChain(stored));
  EXPECT_EQ(root.GetXmlText(), "<r><a><b><c>5</c></b></a></r>");
}

TEST(NodeAccess, ARefusedWriteRemovesNothing) {
  const Element root = Parse("<r><t NodeID='11'><keep/></t><n NodeID='12'>x</n></r>");
  CXmlNodeSet set(root);
  std::int32_t value = 5;
  EXPECT_FALSE(set.AccessInt(value, false, "t", true));
  EXPECT_EQ(root.GetXmlText(), "<r><t NodeID=\"11\"><keep></keep></t><n NodeID=\"12\">x</n></r>");
  EXPECT_FALSE(set.AccessInt(value, true, "n", false));  // 12 is a text

  EXPECT_TRUE(set.AccessInt(value, false, "m", true));
  EXPECT_EQ(root.FindChild("m").GetXmlText(), "<m NodeID=\"16\">5</m>");
  double real = 0;
  EXPECT_FALSE(set.AccessDouble(real, true, "m", false));
  value = 0;
  EXPECT_TRUE(set.AccessInt(value, true, "M", false));
  EXPECT_EQ(value, 5);
  std::string text = "s";
  EXPECT_TRUE(set.AccessString(text, false, "t", true));  // a text may replace its children
  EXPECT_EQ(root.FindChild("t").GetXmlText(), "<t NodeID=\"11\">s</t>");
  EXPECT_EQ(set.GetKind(), CTreeNodeAccess::Kind::Xml);
}

TEST(NodeAccess, CopyFromReproducesNamesValuesAndKinds) {
  const Element from = Parse(
      "<s><i NodeID='16'>5</i><g><d NodeID='14'>2.5</d><w>plain</w></g>"
      "<a NodeID='536870926' xmlns:dt='urn:schemas-microsoft-com:datatypes' "
      "dt:dt='bin.base64'>AAAAAAAA8D8=</a></s>");
  const Element to = Parse("<t/>");
  CXmlNodeSet source(from);
  CXmlNodeSet target(to);
  ASSERT_TRUE(target.CopyFrom(source));
  EXPECT_EQ(to.FindChild("i").GetXmlText(), "<i NodeID=\"16\">5</i>");
  EXPECT_EQ(to.FindChild("g").FindChild("d").GetXmlText(), "<d NodeID=\"14\">2.5</d>");
  EXPECT_EQ(to.FindChild("g").FindChild("w").GetXmlText(), "<w NodeID=\"11\">plain</w>");
  std::vector<double> array;
  EXPECT_EQ(storage::ReadTyped(to.FindChild("a"), array), 1);
  EXPECT_THAT(array, ElementsAre(1.0));
}

TEST(XmlWrapper, TextIsGivenADeclarationUnlessItHasOne) {
  EXPECT_EQ(KCXmlWrapperBase::NormalizeXmlText("  <a/>"), "<?xml version=\"1.0\"?><a/>");
  EXPECT_EQ(KCXmlWrapperBase::NormalizeXmlText(""), "<?xml version=\"1.0\"?>");
  const std::string declared = "<?XML version=\"1.0\" encoding=\"UTF-8\"?><a/>";
  EXPECT_EQ(KCXmlWrapperBase::NormalizeXmlText(declared), declared);

  KCXmlWrapperBase wrapper;
  ASSERT_TRUE(wrapper.CreateEmpty(0));
  ASSERT_TRUE(wrapper.SetXmlText(declared));
  std::string text;
  EXPECT_TRUE(wrapper.GetXmlText(text));
  EXPECT_EQ(text, "<a></a>");
  EXPECT_FALSE(wrapper.SetXmlText("<a>"));
  EXPECT_TRUE(wrapper.GetXmlText(text));
  EXPECT_EQ(text, "<a></a>");
}

TEST(XmlElement, NamesAndTextsAreChecked) {
  const Element root = Parse("<r/>");
  for (const char* name : {"", "1a", "a b", "a<"}) {
    EXPECT_FALSE(root.CreateElement(name).IsValid()) << name;
    EXPECT_FALSE(root.SetAttribute(name, "v")) << name;
  }
  EXPECT_FALSE(root.SetText(std::string("a\x01", 2)));
  // A binary element takes only base64, and declares its data types' namespace.
  const Element text = storage::AddChild(root, "t", -1, "not base64!");
  EXPECT_FALSE(text.SetAttribute("dt:dt", "bin.base64"));
  EXPECT_FALSE(text.ReadBinary().has_value());
  const Element child = storage::AddChild(root, "b", -1);
  ASSERT_TRUE(child.WriteBinary(std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(child.GetXmlText(),
            "<b xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">AQID</b>");
}

}  // namespace
}  // namespace kavolt::nubo
