// Documents in memory, their syntax, and binary content in base64.

#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "platform/xml/base64.h"
#include "platform/xml/element.h"
#include "platform/xml/syntax.h"
#include "support/sandbox.h"

namespace kavolt::platform::xml {
namespace {

using testing::ElementsAre;

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesEachLengthOfTail) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"Many", "TWFueQ=="}};
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> plain = BytesOf(c.plain);
    EXPECT_EQ(EncodeBase64(plain), c.encoded);
    EXPECT_EQ(DecodeBase64(c.encoded), plain) << c.encoded;
  }
  std::vector<std::uint8_t> every(256);
  for (int i = 0; i < 256; ++i) every[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(DecodeBase64(EncodeBase64(every)), every);
}

TEST(Base64, AllowsBlanksButNoOtherStrayCharacter) {
  EXPECT_EQ(DecodeBase64(" TW\r\nF u\t"), BytesOf("Man"));
  for (const char* damaged : {"TW!u", "TWF", "T===", "TQ==TQ=="}) {
    EXPECT_FALSE(DecodeBase64(damaged)) << damaged;
  }
}

TEST(Syntax, ExpandsOnlyCharactersAndThePredefinedEntities) {
  EXPECT_EQ(ExpandReferences("&lt;a&gt; &amp;&quot;&apos;&#65;&#x42;&#x3C7;"), "<a> &\"'AB\u03C7");
  for (const char* refused : {"&ent;", "&#0;", "&#xD800;", "&lt", "&#x110000;", "& amp;"}) {
    EXPECT_FALSE(ExpandReferences(refused)) << refused;
  }
  EXPECT_TRUE(IsName("a:b-1.\u00B7"));
  EXPECT_FALSE(IsName("1a"));
  EXPECT_FALSE(IsName(""));
  EXPECT_TRUE(IsCharacterData("tab\tand \u00E9"));
  EXPECT_FALSE(IsCharacterData("\x01"));
  EXPECT_FALSE(IsCharacterData("\xC3"));      // cut short
  EXPECT_FALSE(IsCharacterData("\xC0\x80"));  // too long a form
}

// An element that is taken out of its document stays whole and can be put back.
TEST(Element, ARemovedElementStaysUsable) {
  const Element root = Element::Parse("<a><b x='1'><c>text</c></b><d/></a>");
  ASSERT_TRUE(root);
  const Element b = root.FindChild("b");
  ASSERT_TRUE(b.Remove());
  EXPECT_EQ(root.GetXmlText(), "<a><d></d></a>");
  EXPECT_EQ(b.Text(), "text");
  EXPECT_EQ(b.Attribute("x"), "1");
  EXPECT_FALSE(b.GetParent());
  ASSERT_TRUE(root.AppendChild(b));
  EXPECT_EQ(root.GetXmlText(), "<a><d></d><b x=\"1\"><c>text</c></b></a>");
}

TEST(Element, RefusesWhatWouldMakeTheDocumentUnreadable) {
  for (const char* malformed : {"<a>", "<a></b>", "<a x='1' x='2'/>", "<a>&ent;</a>", ""}) {
    EXPECT_FALSE(Element::Parse(malformed)) << malformed;
  }
  std::string deep;
  for (int i = 0; i < kMaxDepth + 1; ++i) deep += "<a>";
  for (int i = 0; i < kMaxDepth + 1; ++i) deep += "</a>";
  EXPECT_FALSE(Element::Parse(deep));

  const Element root = Element::Parse("<a y='2'/>");
  EXPECT_FALSE(root.SetAttribute("1x", "v"));
  EXPECT_FALSE(root.SetAttribute("x", "\x01"));
  EXPECT_FALSE(root.CreateElement("no name"));
  EXPECT_FALSE(root.SetText("\xC3"));
  EXPECT_EQ(root.GetXmlText(), "<a y=\"2\"></a>");
  EXPECT_FALSE(Element().SetText("x"));  // an invalid element changes nothing
}

TEST(Element, KeepsBinaryContentAndSavesAsUtf8) {
  const test::Sandbox sandbox;
  const Element root = Element::Parse("<a/>");
  const std::vector<std::uint8_t> bytes{0, 1, 0xFE, 0xFF};
  ASSERT_TRUE(root.WriteBinary(bytes));
  EXPECT_EQ(root.ReadBinary(), bytes);
  ASSERT_TRUE(root.Save("saved.xml"));
  const Element loaded = Element::Load("saved.xml");
  EXPECT_EQ(loaded.ReadBinary(), bytes);

  // Little-endian UTF-16, with its byte order mark: <a>χ</a>
  std::ofstream("wide.xml", std::ios::binary)
      << std::string("\xFF\xFE<\0a\0>\0\xC7\x03<\0/\0a\0>\0", 18);
  EXPECT_EQ(Element::Load("wide.xml").Text(), "\u03C7");
}

}  // namespace
}  // namespace kavolt::platform::xml
