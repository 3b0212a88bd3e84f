#include <gtest/gtest.h>

#include <fstream>

#include "patch/listing.h"
#include "patch/pe/pe_file.h"
#include "patch_fixtures.h"
#include "support/sandbox.h"

namespace kavolt::patch::pe {
namespace {

namespace fs = std::filesystem;
using kavolt::test::ReadFile;
using kavolt::test::Sandbox;
using kavolt::test::WriteFile;
using patch::test::Ansi;
using patch::test::RecordingReporter;
using patch::test::Run;
using patch::test::Sha256;

std::string Pack() {
  return Ansi(
      ":fixture.exe\n"
      "#&File@#文件(&F)\n"
      "#&Open@#打开(&O)\n"
      "#E&xit@#退出(&X)\n"
      "#None@#无\n"
      "~Settings@~设置\n"
      "#Name:@#名称：\n"
      "#Cancel@#取消\n"
      "~Extended@~扩展\n"
      "#First\\sstring@#第一个字符串\n");
}

struct Outcome {
  bool opened = false;
  bool saved = false;
  Listing listing;
  RecordingReporter reporter;
};

// One module's step: list the saved and the current resources, translate, save.
Outcome Patch(const fs::path& file, SaveType type, const std::string& pack = Pack()) {
  Outcome outcome;
  TPE pe(outcome.reporter);
  pe.FileName = file.string();
  outcome.opened = pe.OpenFile();
  if (!outcome.opened) return outcome;
  pe.ReadResource(true, outcome.listing, kEnglish);
  Listing current;
  pe.ReadResource(false, current, kChinese);
  const Listing translated = TranslationList::Parse(pack, outcome.reporter)
                                 .Translate(outcome.listing, file.filename().string());
  outcome.saved = pe.SaveFile(type, translated);
  return outcome;
}

class PeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TOOL("i686-w64-mingw32-windres");
    REQUIRE_TOOL("wrestool");
    patch::test::BuildPe(patch::test::FixtureScript(), "fixture.exe");
    fs::copy_file("fixture.exe", "original.exe");
  }

  std::string Resources(const std::string& file) { return patch::test::Run("wrestool -l " + file); }
  std::string Script(const std::string& file) {
    return patch::test::Run("i686-w64-mingw32-windres -i " + file + " -O rc");
  }
  std::string Extract(const std::string& file, const std::string& selection) {
    return patch::test::Run("wrestool -x --raw " + selection + " " + file);
  }

  Sandbox sandbox_;
};

TEST_F(PeFixture, ListsMenusDialogsAndStrings) {
  const Outcome outcome = Patch("fixture.exe", SaveType::Chinese);
  ASSERT_TRUE(outcome.opened);
  const Listing expected{
      "MENU,1", "{",       "#&File", "#&Open",    "#&Recent", "#None",     "#E&xit",
      "#&Help", "#&About", "}",      "DIALOG,10", "{",        "~Settings", ".MS\\sSans\\sSerif,8"};
  ASSERT_GE(outcome.listing.size(), expected.size());
  // The font line is not escaped.
  EXPECT_EQ(outcome.listing[13], ".MS Sans Serif,8");
  EXPECT_EQ(std::vector(outcome.listing.begin(), outcome.listing.begin() + 13),
            std::vector(expected.begin(), expected.begin() + 13));
  const auto has = [&](const std::string& line) {
    return std::ranges::find(outcome.listing, line) != outcome.listing.end();
  };
  EXPECT_TRUE(has("DIALOG,11") && has("~") && has("#No\\sfont\\shere"));
  EXPECT_TRUE(has("~Extended") && has(".Tahoma,9") && has("#Check\\sit"));
  EXPECT_TRUE(has("#Copyright\\s\xA9\\s2020") || has("#Copyright\\s?\\s2020"));
  EXPECT_FALSE(has("#&Edit")) << "an extended menu is not read as a plain one";
  EXPECT_FALSE(has("#&Archivo")) << "the English texts are listed";
}

TEST_F(PeFixture, ChineseOnlyHoldsEveryResourceOnceIn2052) {
  const Outcome outcome = Patch("fixture.exe", SaveType::Chinese);
  ASSERT_TRUE(outcome.saved) << (outcome.reporter.errors.empty() ? "" : outcome.reporter.errors[0]);
  const std::string before = Resources("original.exe");
  const std::string after = kavolt::test::RunCommand("wrestool -l fixture.exe 2>err").output;
  EXPECT_EQ(ReadFile("err"), "");
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(after, "--language=2052"), count(after, "--type="));
  EXPECT_EQ(count(after, "--type="), count(before, "--type=") - 1);  // the Spanish menu went
  const std::string script = Script("fixture.exe");
  // The pack's texts, the untranslated ones (the copyright sign kept), the font only where one
  // was, and the version block unchanged.
  for (const char* text : {R"~(POPUP L"\x6587\x4ef6(&F)")~", R"~(MENUITEM L"\x65e0", 110)~",
                           R"~(CAPTION L"\x8bbe\x7f6e")~", R"~(FONT 9, L"\x5b8b\x4f53")~",
                           R"~(FONT 9, L"\x5b8b\x4f53", 400, 0, 1)~", R"~(PUSHBUTTON "OK", 1)~",
                           R"~(CONTROL "Check it")~", R"~(L"Copyright \251 2020")~",
                           R"~(2, "Second string")~", R"~(VALUE "FileDescription", "Fixture")~"}) {
    EXPECT_NE(script.find(text), std::string::npos) << text;
  }
  const auto dialog11 = script.substr(script.find("11 DIALOG"), 120);
  EXPECT_EQ(dialog11.find("FONT"), std::string::npos);
  for (const char* same : {"--type=16", "--type=10", "--type=24", "--type=4 --name=2"}) {
    EXPECT_EQ(Extract("fixture.exe", same), Extract("original.exe", same)) << same;
  }
  EXPECT_NE(Extract("fixture.exe", "--type=4 --name=1"),
            Extract("original.exe", "--type=4 --name=1"));
}

}  // namespace
}  // namespace kavolt::patch::pe
