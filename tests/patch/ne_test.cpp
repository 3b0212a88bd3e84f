#include <gtest/gtest.h>

#include "patch/listing.h"
#include "patch/ne/ne_file.h"
#include "patch_fixtures.h"
#include "support/sandbox.h"

namespace kavolt::patch::ne {
namespace {

namespace fs = std::filesystem;
using kavolt::test::ReadFile;
using kavolt::test::Sandbox;
using kavolt::test::WriteFile;
using patch::test::Ansi;
using patch::test::RecordingReporter;
using patch::test::Resource16;
using patch::test::Sha256;
using patch::test::Shell;

const char kScript[] = R"(1 MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open", 100
    MENUITEM "E&xit", 101
  END
END
2 DIALOG 0, 0, 100, 50
STYLE 0x80C00000
CAPTION "Hello"
BEGIN
  LTEXT "Name:", 10, 5, 5, 40, 10
  PUSHBUTTON "OK", 1, 5, 20, 40, 12
END
3 DIALOG 0, 0, 100, 50
STYLE 0x80C00040
CAPTION "Fonted"
FONT 8, "MS Sans Serif"
BEGIN
  PUSHBUTTON "Cancel", 2, 5, 20, 40, 12
END
STRINGTABLE
BEGIN
  1 "First string"
  2 "Second string"
END
1 ICON "i32.ico"
2 ICON "i16.ico"
)";

std::string Pack() {
  return Ansi(
      ":module.ne\n#&File@#文件(&F)\n#&Open@#打开文件(&O)\n~Hello@~你好\n"
      "#Name:@#名称：\n#First\\sstring@#" +
      std::string(300, 'x') +
      "\n"
      "#Second\\sstring@#" +
      std::string(254, 'y') + "汉字" + "\n");
}

struct Outcome {
  bool opened = false;
  bool saved = false;
  Listing listing;
  Listing current;
  RecordingReporter reporter;
};

Outcome Patch(const fs::path& file, const std::string& pack = Pack()) {
  Outcome outcome;
  TNE ne(outcome.reporter);
  ne.FileName = file.string();
  ne.FontName = "宋体";
  ne.FontSize = 9;
  outcome.opened = ne.OpenFile();
  if (!outcome.opened) return outcome;
  ne.ReadResource(true, outcome.listing);
  ne.ReadResource(false, outcome.current);
  const Listing translated = TranslationList::Parse(pack, outcome.reporter)
                                 .Translate(outcome.listing, file.filename().string());
  outcome.saved = ne.SaveFile(translated);
  return outcome;
}

std::uint32_t Word16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

std::uint32_t Word32(const std::string& bytes, std::size_t at) {
  return Word16(bytes, at) | Word16(bytes, at + 2) << 16;
}

class NeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TOOL("wrc-stable");
    REQUIRE_TOOL("winedump-stable");
    WriteFile("i32.ico", patch::test::MakeIconFile(32, 4));
    WriteFile("i16.ico", patch::test::MakeIconFile(16, 4));
    resources_ = patch::test::CompileResources16(kScript);
  }

  std::string Dump(const std::string& file) { return Shell("winedump-stable -x " + file); }

  Sandbox sandbox_;
  std::vector<Resource16> resources_;
};

TEST_F(NeFixture, PatchesAModuleWithItsSegmentsInFront) {
  REQUIRE_TOOL("winebuild-stable");
  patch::test::WriteResourceFile16("fixed.res", resources_);
  WriteFile("module.ne", patch::test::BuildWineModule("fixed.res"));
  const std::string original = ReadFile("module.ne");
  const Outcome once = Patch("module.ne");
  ASSERT_TRUE(once.saved) << (once.reporter.errors.empty() ? "" : once.reporter.errors[0]);
  EXPECT_EQ(once.listing, once.current);
  const std::string patched = ReadFile("module.ne");
  // The saved table and data, then the marker, end the file.
  const std::uint32_t saved = Word32(patched, patched.size() - 8);
  EXPECT_EQ(patched.substr(patched.size() - 16, 8), std::string("MWKAVRC\0", 8));
  const std::size_t ne = Word32(original, 60);
  const std::size_t table = ne + Word16(original, ne + 0x24);
  const std::size_t tableSize = Word16(original, ne + 0x26) - Word16(original, ne + 0x24);
  EXPECT_EQ(patched.substr(patched.size() - 16 - saved, tableSize),
            original.substr(table, tableSize));
  // The segments lie in front of the resources and stay where they were.
  const std::size_t segments = ne + Word16(original, ne + 0x22);
  EXPECT_EQ(patched.substr(0, segments + 16), original.substr(0, segments + 16));

  const std::string dump = Dump("module.ne");
  for (const char* line : {"1 MENU flags", "2 DIALOG flags", "3 DIALOG flags", "1 STRING flags",
                           "1 ICON flags", "2 ICON flags"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
  // The listing from the patched resources shows the translations, cut to 255 bytes on a
  // character, and both dialogs with the chosen font.
  Outcome again;
  TNE reader(again.reporter);
  reader.FileName = "module.ne";
  ASSERT_TRUE(reader.OpenFile());
  EXPECT_FALSE(reader.Unmarked());
  reader.ReadResource(false, again.current);
  const auto has = [&](const std::string& line) {
    return std::ranges::find(again.current, line) != again.current.end();
  };
  EXPECT_TRUE(has(Ansi("#打开文件(&O)")) && has(Ansi("~你好")) && has("#E&xit"));
  EXPECT_TRUE(has("#" + std::string(255, 'x')));
  EXPECT_TRUE(has("#" + std::string(254, 'y')));
  EXPECT_EQ(std::ranges::count(again.current, Ansi(".宋体,9")), 2);

  const Outcome twice = Patch("module.ne");
  ASSERT_TRUE(twice.saved);
  EXPECT_EQ(ReadFile("module.ne"), patched);
}

TEST_F(NeFixture, MovesWhatLiesBehindByWholeSegmentUnits) {
  // Resources in 16-byte units, segments in 512-byte units.
  WriteFile("module.ne", patch::test::GenerateNe(resources_, {}));
  const std::string original = ReadFile("module.ne");
  const std::string before = Dump("module.ne");
  ASSERT_NE(before.find("Segment 2"), std::string::npos) << before;
  const Outcome once = Patch("module.ne");
  ASSERT_TRUE(once.saved) << (once.reporter.errors.empty() ? "" : once.reporter.errors[0]);
  const std::string patched = ReadFile("module.ne");
  const std::size_t ne = 0x40;
  // The growth of the data area, rounded up to segment units.
  const std::uint32_t oldSegment = Word16(original, ne + 0x40) << 9;
  const std::uint32_t newSegment = Word16(patched, ne + 0x40) << 9;
  const std::uint32_t growth = newSegment - oldSegment;
  EXPECT_GT(growth, 0u);
  EXPECT_EQ(growth % 512, 0u);
  for (int s = 0; s < 2; ++s) {
    const std::uint32_t from = Word16(original, ne + 0x40 + 8 * s) << 9;
    const std::uint32_t to = Word16(patched, ne + 0x40 + 8 * s) << 9;
    EXPECT_EQ(to, from + growth);
    EXPECT_EQ(Word16(patched, ne + 0x42 + 8 * s), Word16(original, ne + 0x42 + 8 * s));
    EXPECT_EQ(patched.substr(to, 60), original.substr(from, 60));
  }
  EXPECT_EQ(Word32(patched, ne + 0x2C), Word32(original, ne + 0x2C) + growth);
  EXPECT_EQ(Word16(patched, ne + 0x38), Word16(original, ne + 0x38) + growth / 512);
  EXPECT_EQ(Word16(patched, ne + 0x3A), Word16(original, ne + 0x3A));
  const std::string dump = Dump("module.ne");
  EXPECT_NE(dump.find("Fixture"), std::string::npos) << dump;
  // The gap behind the first resource keeps its bytes.
  const std::size_t table = ne + Word16(patched, ne + 0x24);
  const std::uint32_t first = Word16(patched, table + 2 + 8) << 4;
  const std::uint32_t length = Word16(patched, table + 2 + 8 + 2) << 4;
  EXPECT_EQ(patched.substr(first + length, 16), std::string(16, '\x5A'));

  const Outcome twice = Patch("module.ne");
  ASSERT_TRUE(twice.saved);
  EXPECT_EQ(ReadFile("module.ne"), patched);
}

TEST_F(NeFixture, BadgesOnlyLargeIconsAndAddsTheAuthorControlOnce) {
  WriteFile("module.ne", patch::test::GenerateNe(resources_, {}));
  const std::string before = Dump("module.ne");
  const std::string pack = Ansi(":module.ne\n#OK@#本软件汉化版由某人用Lumbrel制作完成\n") + Pack();
  ASSERT_TRUE(Patch("module.ne", pack).saved);
  ASSERT_TRUE(Patch("module.ne", pack).saved);
  const std::string twice = ReadFile("module.ne");
  ASSERT_TRUE(Patch("module.ne", pack).saved);
  EXPECT_EQ(ReadFile("module.ne"), twice);
  const std::string dump = Dump("module.ne");
  const std::string dialog = dump.substr(dump.find("2 DIALOG"), 200);
  // The item count grew to 3 and the height to 100.
  EXPECT_NE(dialog.find("00000000: 40 00 c0 80 03 00 00 00-00 64 00 64 00"), std::string::npos)
      << dialog;
  const auto icon = [](const std::string& text, const char* name) {
    // From its head to the next resource's, which is indented less than the bytes.
    const auto at = text.find(name);
    auto end = at;
    do end = text.find("\n  ", end + 1);
    while (end != std::string::npos && text[end + 3] == ' ');
    return text.substr(at, end - at);
  };
  EXPECT_NE(icon(dump, "1 ICON"), icon(before, "1 ICON"));
  EXPECT_EQ(icon(dump, "2 ICON"), icon(before, "2 ICON"));
}

TEST_F(NeFixture, RefusesBrokenFilesAndLeavesThemAlone) {
  const std::string good = patch::test::GenerateNe(resources_, {});
  const std::size_t ne = 0x40;
  const std::size_t table = ne + Word16(good, ne + 0x24);
  std::vector<std::pair<std::string, std::string>> cases;
  for (std::size_t cut : {std::size_t{0x3E}, ne + 0x20, ne + 0x3F, table + 4,
                          (std::size_t{Word16(good, table + 10)} << 4) + 20}) {
    cases.emplace_back("cut" + std::to_string(cut) + ".ne", good.substr(0, cut));
  }
  std::string shift = good;
  shift[table] = 16;
  cases.emplace_back("shift.ne", shift);
  std::string overlap = good;
  // The first dialog placed on the menu.
  overlap[table + 2 + 8 + 12 + 8] = overlap[table + 2 + 8];
  overlap[table + 2 + 8 + 12 + 9] = overlap[table + 2 + 9];
  cases.emplace_back("overlap.ne", overlap);
  std::string resident = good;
  resident[ne + 0x26] = static_cast<char>(resident[ne + 0x24] - 2);
  resident[ne + 0x27] = resident[ne + 0x25];
  cases.emplace_back("resident.ne", resident);
  for (const auto& [name, bytes] : cases) {
    WriteFile(name, bytes);
    const std::string sum = Sha256(name);
    const Outcome outcome = Patch(name);
    EXPECT_FALSE(outcome.opened) << name;
    ASSERT_EQ(outcome.reporter.errors.size(), 1u) << name;
    EXPECT_EQ(outcome.reporter.errors[0], "文件：\n" + name + "\n不是标准的可执行文件！");
    EXPECT_EQ(Sha256(name), sum);
  }
}

TEST_F(NeFixture, AFullDialogGetsNoAuthorControl) {
  std::string script = "7 DIALOG 0, 0, 100, 50\nSTYLE 0x80C00000\nCAPTION \"Full\"\nBEGIN\n";
  for (int i = 0; i < 254; ++i)
    script += "  LTEXT \"t\", " + std::to_string(100 + i) + ", 0, 0, 5, 5\n";
  script += "  LTEXT \"Last\", 99, 0, 0, 5, 5\nEND\n";
  const auto full = patch::test::CompileResources16(script);
  ASSERT_EQ(static_cast<std::uint8_t>(full.at(0).data.at(4)), 255);
  WriteFile("module.ne", patch::test::GenerateNe(full, {}));
  const std::string pack = Ansi(":module.ne\n#Last@#本软件汉化版由某人用Lumbrel制作完成\n");
  ASSERT_TRUE(Patch("module.ne", pack).saved);
  const Outcome again = Patch("module.ne", pack);
  ASSERT_TRUE(again.saved);
  EXPECT_EQ(again.current.back(), "}");  // the author line was found and taken out
  const std::string dump = Dump("module.ne");
  EXPECT_NE(dump.find("00000000: 40 00 c0 80 ff 00 00 00-00 64 00 32 00"), std::string::npos)
      << dump.substr(dump.find("7 DIALOG"), 200);
}

TEST_F(NeFixture, RefusesResourcesThatTheirFieldsCannotHold) {
  // With a shift of 0 a length word holds at most 65,535 bytes.
  patch::test::NeLayout layout;
  layout.resourceShift = 0;
  WriteFile("module.ne", patch::test::GenerateNe(resources_, layout));
  const std::string sum = Sha256("module.ne");
  const Outcome outcome =
      Patch("module.ne", Ansi(":module.ne\n#&Open@#" + std::string(70000, 'o') + "\n"));
  EXPECT_TRUE(outcome.opened);
  EXPECT_FALSE(outcome.saved);
  ASSERT_EQ(outcome.reporter.errors.size(), 1u);
  EXPECT_TRUE(outcome.reporter.errors[0].starts_with("module.ne\n"));
  EXPECT_EQ(Sha256("module.ne"), sum);
}

}  // namespace
}  // namespace kavolt::patch::ne
