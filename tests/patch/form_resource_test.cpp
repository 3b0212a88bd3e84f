#include "patch/form/form_resource.h"

#include <gtest/gtest.h>

#include "form_builder.h"
#include "patch/form/form_stream.h"
#include "patch/pe/pe_file.h"
#include "patch_fixtures.h"
#include "support/sandbox.h"

namespace kavolt::patch::form {
namespace {

namespace fs = std::filesystem;
using patch::test::Ansi;
using patch::test::RecordingReporter;
using patch::test::StreamBuilder;

std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

std::string TextOf(const std::string& stream) {
  return FormStreamToText(platform::AsBytes(stream));
}

constexpr std::string_view kLongLine =
    "This element is long enough that the text form cuts it into pieces on lines of their own.";

// A form with a caption holding quotes, fonts, a menu separator, an empty text, a string list
// with a long element, a wide text and a number among the values.
std::string SampleForm() {
  StreamBuilder s;
  s.Short("TForm1").Short("Form1");
  s.Property("Left", FormValue::Int8).Le<std::int8_t>(10);
  s.Property("ClientHeight", FormValue::Int16).Le<std::int16_t>(200);
  s.Property("Caption", FormValue::String).Short("Main 'window'");
  s.Property("Font.Name", FormValue::String).Short("MS Sans Serif");
  s.Property("Font.Size", FormValue::Int8).Le<std::int8_t>(8);
  s.Property("Font.Color", FormValue::Ident).Short("clRed");
  s.Property("Hint", FormValue::String).Short("Line one\r\ntwo");
  s.End();
  s.Short("TLabel").Short("Label1");
  s.Property("Caption", FormValue::String).Short("Name:");
  s.Property("Hint", FormValue::String).Short("");
  s.End().End();
  s.Short("TMenuItem").Short("N1");
  s.Property("Caption", FormValue::String).Short("-");
  s.End().End();
  s.Short("TMemo").Short("Memo1");
  s.Property("Lines.Strings", FormValue::List);
  s.Tag(FormValue::String).Short("first");
  s.Tag(FormValue::String).Short(kLongLine);
  s.Tag(FormValue::String).Short("it's").End();
  s.Property("Hint", FormValue::WString)
      .Le<std::int32_t>(2)
      .Le<std::uint16_t>(0x4E2D)
      .Le<std::uint16_t>(0x6587);
  s.End().End();
  s.Short("TButton").Short("Button1");
  s.Property("Caption", FormValue::String).Short("OK");
  s.Property("Tag", FormValue::Int8).Le<std::int8_t>(5);
  s.End().End();
  s.End();
  return AsString(s.Bytes());
}

TEST(FormResource, ListsTheCaptionRawAndEveryTextOnce) {
  Listing listing;
  ReadRCData(platform::AsBytes(SampleForm()), listing);
  const Listing expected = {
      "~Main ''window''",
      "#Line\\sone\\r\\ntwo",
      "#Name:",
      "#first",
      "#" + EscapeText(kLongLine),
      "#it's",
      "#" + Ansi("中文"),
      "#OK",
  };
  EXPECT_EQ(listing, expected);
}

TEST(FormResource, WritesTranslationsFontsAndKeepsEverythingElse) {
  const std::vector<std::string> translated = {
      Ansi("主窗口 ''甲''"), Ansi("第一行\\n第二行"),
      Ansi("名称："),        Ansi("第一"),
      Ansi("很长的一行"),    Ansi("它's"),
      Ansi("中文"),          Ansi("确定"),
  };
  RecordingReporter reporter;
  const std::string written =
      WriteRCData(platform::AsBytes(SampleForm()), translated, {Ansi("宋体"), 9}, reporter);
  EXPECT_TRUE(reporter.errors.empty());
  const std::string expected = Ansi(
      "object Form1: TForm1\n"
      "  Left = 10\n"
      "  ClientHeight = 200\n"
      "  Caption = '主窗口 ''甲'''\n"
      "  Font.Name = '宋体'\n"
      "  Font.Size = 9\n"
      "  Font.Color = clRed\n"
      "  Hint = '第一行'#10'第二行'\n"
      "  object Label1: TLabel\n"
      "    Caption = '名称：'\n"
      "    Hint = ''\n"
      "  end\n"
      "  object N1: TMenuItem\n"
      "    Caption = '-'\n"
      "  end\n"
      "  object Memo1: TMemo\n"
      "    Lines.Strings = (\n"
      "      '第一'\n"
      "      '很长的一行'\n"
      "      '它''s')\n"
      "    Hint = #20013#25991\n"
      "  end\n"
      "  object Button1: TButton\n"
      "    Caption = '确定'\n"
      "    Tag = 5\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(TextOf(written), expected);
}

TEST(FormResource, CaptionPlacesAndCodesAgreeBetweenReaderAndWriter) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Listing listed;
    std::vector<std::string> translated;
    std::string written;
  };
  const Case cases[] = {
      {"no caption before the first child: the form's own texts are left",
       {"object F: TForm", "  Hint = 'own'", "  object B: TButton", "    Caption = 'Go'", "  end",
        "end"},
       {"~", "#Go"},
       {"Title", "Run"},
       "object F: TForm\n  Hint = 'own'\nCaption ='Title'\n  object B: TButton\n"
       "    Caption = 'Run'\n  end\nend\n"},
      {"neither caption nor child: the caption becomes line 1",
       {"object F: TForm", "  Hint = 'own'", "end"},
       {"~"},
       {"Title", "Stray"},
       "object F: TForm\nCaption ='Title'\n  Hint = 'own'\nend\n"},
      {"codes of any length, and a caption that starts with one",
       {"object F: TForm", "  Caption = #9'x'", "  Hint = 'a'#9'b'#20013", "end"},
       {"~'#9'x", "#a\\tb" + Ansi("中")},
       {"'#9'y", "c"},
       "object F: TForm\nCaption =''#9'y'\n  Hint = 'c'\nend\n"},
      {"a caption continued over lines, and a continued value",
       {"object F: TForm", "  Caption =", "    'ab' +", "    'cd'", "  Hint =", "    'ef' +",
        "    'gh'", "end"},
       {"~abcd", "#efgh"},
       {"xy", "z"},
       "object F: TForm\nCaption ='xy'\n  \n  \n  Hint =\n  \n    'z'\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Listing listing;
    ListFormString(c.lines, listing);
    EXPECT_EQ(listing, c.listed);
    std::vector<std::string> lines = c.lines;
    ModifyFormStream(c.translated, lines, {"Arial", 8});
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_EQ(text, c.written);
    EXPECT_NO_THROW(FormTextToStream(text));
  }
}

TEST(FormResource, FormTextDoublesQuotesAndCodesControlBytes) {
  EXPECT_EQ(FormText("a\nb"), "'a'#10'b'");
  EXPECT_EQ(FormText("it's"), "'it''s'");
  EXPECT_EQ(FormText(""), "''");
  EXPECT_EQ(FormText("\t"), "''#9''");
}

TEST(FormResource, DataThatAreNoFormOrABrokenFormComeBackUnchanged) {
  const std::string raw = "raw data";
  std::string broken = SampleForm();
  broken.resize(broken.size() / 2);
  for (const std::string& data : {raw, broken}) {
    Listing listing;
    ReadRCData(platform::AsBytes(data), listing);
    EXPECT_TRUE(listing.empty());
    RecordingReporter reporter;
    EXPECT_EQ(WriteRCData(platform::AsBytes(data), {"x"}, {"Arial", 8}, reporter), data);
    EXPECT_EQ(reporter.errors.size(), data == raw ? 0u : 1u);
  }
}

TEST(FormResource, TheAuthorPanelGoesBelowTheForm) {
  RecordingReporter reporter;
  const pe::AuthorControl author{Ansi("本软件汉化版由张三\\n用Lumbrel制作完成"), 1, 2, 1};
  const std::string written = AddAuthorIntoForm(SampleForm(), author, reporter);
  const std::string text = TextOf(written);
  EXPECT_NE(text.find("  ClientHeight = 320\n"), std::string::npos);
  const std::string panel = Ansi(
      "  object pnlMarrowindAuthorLabel: TPanel\n"
      "    Align = alBottom\n"
      "    Height = 120\n"
      "    Top = 200\n"
      "    BevelInner = bvNone\n"
      "    BevelOuter = bvLowered\n"
      "    BorderStyle = bsNone\n"
      "    Caption = ''\n"
      "    object lblMarrowindAuthorLabel: TLabel\n"
      "      Align = alClient\n"
      "      Alignment = taCenter\n"
      "      Caption = '本软件汉化版由张三'#10'用Lumbrel制作完成'\n"
      "      Layout = tlCenter\n"
      "    end\n"
      "  end\n"
      "end\n");
  EXPECT_TRUE(text.ends_with(panel)) << text;
}

// Through the PE file: a form resource of a program is translated, and a translation that carries
// the author line brings the panel, once, on every later patch.
TEST(FormResource, APatchedProgramGetsItsFormTranslatedAndTheAuthorPanelOnce) {
  REQUIRE_TOOL("i686-w64-mingw32-windres");
  REQUIRE_TOOL("wrestool");
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("form.bin", SampleForm());
  patch::test::BuildPe("LANGUAGE 9, 1\n100 RCDATA \"form.bin\"\n", "forms.exe");
  const std::string pack = Ansi(
      ":forms.exe\n~Main ''window''@~主窗口\n#Name:@#名称：\n"
      "#OK@#本软件汉化版由张三\\n用Lumbrel制作完成\n");
  const auto patch = [&] {
    RecordingReporter reporter;
    pe::TPE file(reporter);
    file.FileName = "forms.exe";
    EXPECT_TRUE(file.OpenFile());
    Listing listing;
    file.ReadResource(true, listing, pe::kEnglish);
    Listing current;
    file.ReadResource(false, current, pe::kChinese);
    const Listing translated =
        TranslationList::Parse(pack, reporter).Translate(listing, "forms.exe");
    EXPECT_TRUE(file.SaveFile(pe::SaveType::Chinese, translated));
    EXPECT_TRUE(reporter.errors.empty());
    return TextOf(patch::test::Shell("wrestool -x --raw --type=10 --name=100 forms.exe"));
  };
  const std::string first = patch();
  EXPECT_NE(first.find(Ansi("  Caption = '主窗口'\n")), std::string::npos) << first;
  EXPECT_NE(first.find(Ansi("    Caption = '名称：'\n")), std::string::npos);
  EXPECT_NE(first.find("    Tag = 5\n"), std::string::npos);
  EXPECT_EQ(first.find("pnlMarrowindAuthorLabel"), std::string::npos);
  for (int run = 0; run < 2; ++run) {
    const std::string again = patch();
    const std::size_t panel = again.find("object pnlMarrowindAuthorLabel");
    ASSERT_NE(panel, std::string::npos) << again;
    EXPECT_EQ(again.find("object pnlMarrowindAuthorLabel", panel + 1), std::string::npos);
    EXPECT_NE(again.find("  ClientHeight = 320\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace kavolt::patch::form
