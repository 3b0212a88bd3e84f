#include "patch/form/form_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "form_builder.h"

namespace kavolt::patch {
namespace {

using test::StreamBuilder;

// A form with a value of every type, in the smallest tags, so that its bytes come back unchanged.
StreamBuilder EveryValueType() {
  StreamBuilder s;
  s.Short("TForm1").Short("Form1");
  s.Property("Caption", FormValue::String).Short("Hello\r\nit's");
  s.Property("Left", FormValue::Int8).Le<std::int8_t>(-5);
  s.Property("Top", FormValue::Int16).Le<std::int16_t>(300);
  s.Property("Width", FormValue::Int32).Le<std::int32_t>(70000);
  s.Property("Big", FormValue::Int64).Le<std::int64_t>(5000000000);
  s.Property("Ratio", FormValue::Extended).Le<long double>(0.1L, 10);
  s.Property("Scale", FormValue::Single).Le<float>(1.5f);
  s.Property("Price", FormValue::Currency).Le<std::int64_t>(-123456);
  s.Property("When", FormValue::Date).Le<double>(36526.25);
  s.Property("Align", FormValue::Ident).Short("alClient");
  s.Property("Visible", FormValue::False);
  s.Property("Enabled", FormValue::True);
  s.Property("PopupMenu", FormValue::Nil);
  s.Property("Anchors", FormValue::Set).Short("akLeft").Short("akTop").End();
  s.Property("Empty", FormValue::Set).End();
  s.Property("Glyph.Data", FormValue::Binary).Le<std::int32_t>(3).Raw("\x01\xAB\xFF");
  s.Property("Hint", FormValue::WString)
      .Le<std::int32_t>(3)
      .Le<std::uint16_t>(0x4E2D)
      .Le<std::uint16_t>('a')
      .Le<std::uint16_t>(0xE9);
  s.Property("Items.Strings", FormValue::List);
  s.Tag(FormValue::String).Short("one").Tag(FormValue::Int8).Le<std::int8_t>(2).End();
  s.Property("Columns", FormValue::Collection);
  s.Tag(FormValue::List).Property("Width", FormValue::Int8).Le<std::int8_t>(64).End();
  s.Tag(FormValue::Int8).Le<std::int8_t>(3).Tag(FormValue::List);
  s.Property("Caption", FormValue::String).Short("B").End();
  s.End();
  s.End();  // the form's properties
  // A child with a position prefix, and an inherited one without a name.
  s.Byte(0xF0 | 2).Tag(FormValue::Int8).Le<std::int8_t>(1).Short("TButton").Short("Button1");
  s.Property("Caption", FormValue::String).Short("OK").End().End();
  s.Byte(0xF0 | 1).Short("TPanel").Short("").End().End();
  s.End();  // the form's children
  return s;
}

constexpr std::string_view kEveryValueTypeText =
    "object Form1: TForm1\n"
    "  Caption = 'Hello'#13#10'it''s'\n"
    "  Left = -5\n"
    "  Top = 300\n"
    "  Width = 70000\n"
    "  Big = 5000000000\n"
    "  Ratio = 0.1\n"
    "  Scale = 1.5s\n"
    "  Price = -12.3456c\n"
    "  When = 36526.25d\n"
    "  Align = alClient\n"
    "  Visible = False\n"
    "  Enabled = True\n"
    "  PopupMenu = nil\n"
    "  Anchors = [akLeft, akTop]\n"
    "  Empty = []\n"
    "  Glyph.Data = {\n"
    "    01ABFF}\n"
    "  Hint = #20013'a'#233\n"
    "  Items.Strings = (\n"
    "    'one'\n"
    "    2)\n"
    "  Columns = <\n"
    "    item\n"
    "      Width = 64\n"
    "    end\n"
    "    item [3]\n"
    "      Caption = 'B'\n"
    "    end>\n"
    "  object Button1: TButton [1]\n"
    "    Caption = 'OK'\n"
    "  end\n"
    "  inherited TPanel\n"
    "  end\n"
    "end\n";

TEST(FormStream, EveryValueTypeReadsAsTextAndBackToTheSameBytes) {
  const std::vector<std::uint8_t> stream = EveryValueType().Bytes();
  const std::string text = FormStreamToText(stream);
  EXPECT_EQ(text, kEveryValueTypeText);
  EXPECT_EQ(FormTextToStream(text), stream);
}

// The smallest and largest extended values read back exactly, the subnormal ones among them.
TEST(FormStream, ExtremeExtendedValuesComeBackExactly) {
  for (long double value :
       {std::numeric_limits<long double>::denorm_min(),
        -std::numeric_limits<long double>::denorm_min() * 12345,
        std::numeric_limits<long double>::min(), std::numeric_limits<long double>::max()}) {
    StreamBuilder s;
    s.Short("TForm").Short("F").Property("Ratio", FormValue::Extended).Le<long double>(value, 10);
    s.End().End();
    EXPECT_EQ(FormTextToStream(FormStreamToText(s.Bytes())), s.Bytes())
        << FormStreamToText(s.Bytes());
  }
}

TEST(FormStream, LongTextsAreCutIntoContinuedLinesAndJoinedAgain) {
  StreamBuilder s;
  const std::string caption(70, 'x');
  const std::string hint = std::string(100, 'y') + "\x81\x40" + std::string(300, 'z');
  s.Short("TForm").Short("F").Property("Caption", FormValue::String).Short(caption);
  s.Property("Hint", FormValue::LString)
      .Le<std::int32_t>(static_cast<std::int32_t>(hint.size()))
      .Raw(hint);
  s.Property("Lines", FormValue::List).Tag(FormValue::String).Short(caption).End();
  s.End().End();
  const std::string text = FormStreamToText(s.Bytes());
  EXPECT_NE(text.find("  Caption =\n    'xxxx"), std::string::npos) << text;
  EXPECT_NE(text.find("' +\n    'xxxxxxx'\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Lines = (\n    'xxx"), std::string::npos) << text;
  // No piece ends between the two bytes of a double-byte character.
  EXPECT_EQ(text.find("\x81' +"), std::string::npos);
  EXPECT_EQ(FormTextToStream(text), s.Bytes());
}

TEST(FormStream, TextTakesWhatTheConverterMayNotHaveWritten) {
  // Codes of any length, CR line ends, lower-case keywords, a wide text that mixes code-page
  // bytes with codes, and an integer in a larger tag than it needs.
  const std::string text =
      "OBJECT F: TForm\r\n  Caption = #9'a'#00065\r\n  Hint = '\xD6\xD0'#20013\r\n"
      "  Tag = 1\r\nEND\r\n";
  const std::vector<std::uint8_t> stream = FormTextToStream(text);
  StreamBuilder expected;
  expected.Short("TForm").Short("F").Property("Caption", FormValue::String).Short("\taA");
  expected.Property("Hint", FormValue::WString)
      .Le<std::int32_t>(2)
      .Le<std::uint16_t>(0x4E2D)
      .Le<std::uint16_t>(0x4E2D);
  expected.Property("Tag", FormValue::Int8).Le<std::int8_t>(1).End().End();
  EXPECT_EQ(stream, expected.Bytes());
}

TEST(FormStream, RefusesBrokenStreamsAtEveryCut) {
  const std::vector<std::uint8_t> stream = EveryValueType().Bytes();
  for (std::size_t size = 0; size < stream.size(); ++size)
    EXPECT_THROW(FormStreamToText({stream.data(), size}), platform::MalformedData) << size;
}

TEST(FormStream, RefusesMalformedStreams) {
  const auto refused = [](StreamBuilder s) {
    EXPECT_THROW(FormStreamToText(s.Bytes()), platform::MalformedData);
  };
  refused(StreamBuilder().Short("T Form").Short("F").End().End());  // not a name
  refused(StreamBuilder().Short("TForm").Short("F").Property("A", FormValue{99}).End().End());
  refused(StreamBuilder()
              .Short("TForm")
              .Short("F")
              .Property("A", FormValue::Binary)
              .Le<std::int32_t>(-1)
              .End()
              .End());
  StreamBuilder deep;
  for (int depth = 0; depth < 100; ++depth) deep.Short("TPanel").Short("P").End();
  refused(deep);
  EXPECT_FALSE(IsFormStream(platform::AsBytes("TPF")));
}

// A form's UTF-8 text shows as its UTF-16 units, and any broken sequence in it refuses the form
// rather than change the text.
TEST(FormStream, ReadsUtf8TextsStrictly) {
  const auto text = [](std::string_view bytes) {
    StreamBuilder s;
    s.Short("TForm").Short("F").Property("Hint", FormValue::Utf8String);
    s.Le<std::int32_t>(static_cast<std::int32_t>(bytes.size())).Raw(bytes).End().End();
    return FormStreamToText(s.Bytes());
  };
  EXPECT_NE(text("\xC3\xA9\xF0\x9F\x98\x80").find("Hint = #233#55357#56832\n"), std::string::npos);
  for (std::string_view broken : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                  "\xE2\x82", "a\x80", "\xFF"}) {
    EXPECT_THROW(text(broken), platform::MalformedData) << broken;
  }
}

TEST(FormStream, RefusesBrokenTextsNamingTheLine) {
  for (std::string_view text : {
           "object F: TForm\n  Caption = 'open\nend\n",
           "object F: TForm\n  Caption = \nend\n",
           "object F: TForm\n  Data = {0A1}\nend\n",
           "object F: TForm\n  Items = (\n'a'\nend\n",
           "object F: TForm\n  Caption = #70000\nend\n",
           "object F: TForm\n  Price = 1.23456c\nend\n",
           "object F: TForm\nend\nextra\n",
           "F: TForm\nend\n",
       }) {
    try {
      FormTextToStream(text);
      ADD_FAILURE() << text;
    } catch (const platform::MalformedData& error) {
      EXPECT_NE(std::string(error.what()).find("line "), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kavolt::patch
