#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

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
using patch::test::Sha256;
using patch::test::Shell;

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

// One module's step as the patcher takes it: list the saved resources and the author line of the
// current ones, translate, save.
Outcome Patch(const fs::path& file, SaveType type, const std::string& pack = Pack()) {
  Outcome outcome;
  TPE pe(outcome.reporter);
  pe.FileName = file.string();
  outcome.opened = pe.OpenFile();
  if (!outcome.opened) return outcome;
  pe.ReadResource(true, outcome.listing, kEnglish);
  pe.ReadAuthor(kChinese);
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

  std::string Resources(const std::string& file) { return Shell("wrestool -l " + file); }
  std::string Script(const std::string& file) {
    return Shell("i686-w64-mingw32-windres -i " + file + " -O rc");
  }
  std::string Extract(const std::string& file, const std::string& selection) {
    return Shell("wrestool -x --raw " + selection + " " + file);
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

TEST_F(PeFixture, BesideKeepsTheOldEntriesAndSorts2052AmongThem) {
  ASSERT_TRUE(Patch("fixture.exe", SaveType::ChineseBeside).saved);
  const std::string after = Resources("fixture.exe");
  EXPECT_NE(after.find("--type=4 --name=1 --language=1033 [type=menu offset=0x"),
            std::string::npos);
  const auto english = after.find("--type=4 --name=1 --language=1033");
  const auto chinese = after.find("--type=4 --name=1 --language=2052");
  const auto spanish = after.find("--type=4 --name=1 --language=3082");
  EXPECT_TRUE(english < chinese && chinese < spanish) << after;
  for (const char* old : {"--type=4 --name=1 --language=1033", "--type=4 --name=1 --language=3082",
                          "--type=5 --name=10 --language=1033", "--type=3 --name=1 --language=1033",
                          "--type=24 --name=1 --language=1033"}) {
    EXPECT_EQ(Extract("fixture.exe", old), Extract("original.exe", old)) << old;
  }
  // The Chinese menu is built from the English texts, not from the first (Spanish) entry.
  EXPECT_NE(Script("fixture.exe").find(R"~(POPUP L"\x6587\x4ef6(&F)")~"), std::string::npos);
}

// Reads the 32-bit value at `offset`.
std::uint32_t Word(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]) |
         static_cast<std::uint8_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint8_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + 3])) << 24;
}

void PutWord(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// Where the fields of a section's header and of the resource directory lie in a file.
struct HeaderFields {
  std::size_t section = 0;  // the section's header
  std::size_t virtualSize() const { return section + 8; }
  std::size_t pointerToRawData() const { return section + 20; }
  std::size_t resourceDirectorySize = 0;
};

HeaderFields FieldsOf(const std::string& file, std::string_view name) {
  const std::size_t pe = Word(file, 60);
  const std::size_t count = static_cast<std::uint8_t>(file[pe + 6]);
  HeaderFields fields{.resourceDirectorySize = pe + 24 + 96 + 8 * 2 + 4};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = pe + 248 + 40 * i;
    if (std::string_view(file).substr(at, 8).starts_with(name)) fields.section = at;
  }
  return fields;
}

struct SectionPlace {
  std::uint32_t size;
  std::uint32_t address;
  std::uint32_t offset;
};

// The section's place as objdump reports it.
SectionPlace PlaceOf(const std::string& file, const std::string& name) {
  std::istringstream lines(Shell("i686-w64-mingw32-objdump -h " + file));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string index, found, size, vma, lma, offset;
    fields >> index >> found >> size >> vma >> lma >> offset;
    if (found == name) {
      return {static_cast<std::uint32_t>(std::stoul(size, nullptr, 16)),
              static_cast<std::uint32_t>(std::stoul(vma, nullptr, 16)),
              static_cast<std::uint32_t>(std::stoul(offset, nullptr, 16))};
    }
  }
  return {};
}

TEST_F(PeFixture, KeepsTheSavedResourcesInFrontOfTheMarker) {
  const SectionPlace before = PlaceOf("original.exe", ".rsrc");
  const SectionPlace relocBefore = PlaceOf("original.exe", ".reloc");
  ASSERT_TRUE(Patch("fixture.exe", SaveType::Chinese).saved);
  const std::string original = ReadFile("original.exe");
  const std::string patched = ReadFile("fixture.exe");
  const SectionPlace after = PlaceOf("fixture.exe", ".rsrc");
  constexpr std::uint32_t kFileAlignment = 0x200;
  const std::uint32_t saved = (before.size + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
  EXPECT_EQ(after.offset, before.offset + saved + kFileAlignment);
  const std::size_t marker = after.offset - kFileAlignment;
  EXPECT_EQ(patched.substr(marker, 8), std::string("MWKAVRC\0", 8));
  EXPECT_EQ(Word(patched, marker + 8), saved);
  EXPECT_EQ(Word(patched, marker + 12), 0u);
  // Behind the marker, the two sizes of the original that the saved data do not tell.
  const HeaderFields fields = FieldsOf(original, ".rsrc");
  EXPECT_EQ(patched.substr(marker + 16, 8), std::string("MWKAVSZ\0", 8));
  EXPECT_EQ(Word(patched, marker + 24), Word(original, fields.virtualSize()));
  EXPECT_EQ(Word(patched, marker + 28), Word(original, fields.resourceDirectorySize));
  EXPECT_EQ(patched.substr(marker + 32, kFileAlignment - 32),
            std::string(kFileAlignment - 32, '\0'));
  EXPECT_EQ(patched.substr(before.offset, saved), original.substr(before.offset, saved));
  // The stub, the headers in front of the section table and the sections in front stay.
  const std::size_t peOffset = Word(original, 60);
  EXPECT_EQ(patched.substr(0, peOffset + 8), original.substr(0, peOffset + 8));
  const std::size_t tableEnd = peOffset + 248 + 40 * 10;
  EXPECT_EQ(patched.substr(tableEnd, before.offset - tableEnd),
            original.substr(tableEnd, before.offset - tableEnd));
  // What lies behind moves with the growth.
  const SectionPlace relocAfter = PlaceOf("fixture.exe", ".reloc");
  const std::uint32_t growth =
      after.offset + (after.size + 0x1FF) / 0x200 * 0x200 - (before.offset + saved);
  EXPECT_EQ(relocAfter.offset, relocBefore.offset + growth);
  EXPECT_EQ(patched.substr(relocAfter.offset), original.substr(relocBefore.offset));
  EXPECT_EQ(relocAfter.address - relocBefore.address,
            (after.size + 0xFFF) / 0x1000 * 0x1000 - (before.size + 0xFFF) / 0x1000 * 0x1000);
  const auto relocations = [](const std::string& file) {
    const std::string dump = Shell("i686-w64-mingw32-objdump -p " + file);
    EXPECT_NE(dump.find("Base Relocation Directory [.reloc]"), std::string::npos);
    EXPECT_NE(dump.find("Resource Directory [.rsrc]"), std::string::npos);
    const auto start = dump.find("PE File Base Relocations");
    return dump.substr(start, dump.find("The .rsrc Resource Directory") - start);
  };
  EXPECT_TRUE(relocations("fixture.exe") == relocations("original.exe"));
}

TEST_F(PeFixture, PatchingTwiceEqualsPatchingOnceAndRestoreGivesTheOriginal) {
  for (const SaveType type : {SaveType::Chinese, SaveType::ChineseBeside}) {
    fs::copy_file("original.exe", "fixture.exe", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Patch("fixture.exe", type).saved);
    const std::string once = ReadFile("fixture.exe");
    const Outcome again = Patch("fixture.exe", type);
    ASSERT_TRUE(again.saved);
    EXPECT_EQ(ReadFile("fixture.exe"), once);
    EXPECT_EQ(Patch("fixture.exe", SaveType::Restore).saved, true);
    EXPECT_EQ(Sha256("fixture.exe"), Sha256("original.exe"));
  }
  RecordingReporter reporter;
  TPE pe(reporter);
  pe.FileName = "fixture.exe";
  ASSERT_TRUE(pe.OpenFile());
  EXPECT_FALSE(pe.SaveFile(SaveType::Restore, {}));
  ASSERT_EQ(reporter.warnings.size(), 1u);
  EXPECT_NE(reporter.warnings[0].find("fixture.exe"), std::string::npos);
  EXPECT_FALSE(pe.SaveFile(static_cast<SaveType>(3), {}));
  EXPECT_EQ(Sha256("fixture.exe"), Sha256("original.exe"));
}

// Linkers may give the section a virtual size beyond the extent of its tree, and the directory
// yet another size.
TEST_F(PeFixture, RestoreGivesBackTheSizesThatTheSavedDataDoNotTell) {
  // Resources named by strings, whose names the rebuilt section holds at other offsets.
  patch::test::BuildPe(patch::test::FixtureScript() +
                           "NAMED RCDATA\nBEGIN\n  \"named\"\nEND\nNAMEDMENU MENU\nBEGIN\n  "
                           "MENUITEM \"&Open\", 1\nEND\n",
                       "original.exe");
  std::string original = ReadFile("original.exe");
  const HeaderFields fields = FieldsOf(original, ".rsrc");
  PutWord(original, fields.virtualSize(), Word(original, fields.virtualSize()) + 2);
  PutWord(original, fields.resourceDirectorySize, Word(original, fields.resourceDirectorySize) + 6);
  WriteFile("original.exe", original);
  for (const SaveType type : {SaveType::Chinese, SaveType::ChineseBeside}) {
    WriteFile("fixture.exe", original);
    ASSERT_TRUE(Patch("fixture.exe", type).saved);
    const std::string once = ReadFile("fixture.exe");
    ASSERT_TRUE(Patch("fixture.exe", type).saved);
    EXPECT_TRUE(ReadFile("fixture.exe") == once);
    ASSERT_TRUE(Patch("fixture.exe", SaveType::Restore).saved);
    EXPECT_EQ(Sha256("fixture.exe"), Sha256("original.exe"));
  }
}

// A damaged size in the marker points at a block that holds no resources, or other ones.
TEST_F(PeFixture, RefusesAMarkerWhoseSavedBlockIsNotTheUnpatchedSection) {
  ASSERT_TRUE(Patch("fixture.exe", SaveType::Chinese).saved);
  const std::string patched = ReadFile("fixture.exe");
  const std::size_t marker = Word(patched, FieldsOf(patched, ".rsrc").pointerToRawData()) - 0x200;
  const std::uint32_t saved = Word(patched, marker + 8);
  for (const std::uint32_t damaged : {0x200u, saved - 0x200, saved + 0x200}) {
    std::string file = patched;
    PutWord(file, marker + 8, damaged);
    WriteFile("damaged.exe", file);
    const Outcome outcome = Patch("damaged.exe", SaveType::Chinese);
    EXPECT_FALSE(outcome.opened) << damaged;
    EXPECT_EQ(outcome.reporter.errors,
              std::vector<std::string>{"damaged.exe\n中保存的原始资源已经损坏，无法进行修改！"});
    EXPECT_EQ(ReadFile("damaged.exe"), file);
  }
}

// The sizes of the original kept behind the marker: a damaged one would place the relocations
// over the resources, or give the directory a size beyond the section.
TEST_F(PeFixture, RefusesADamagedKeptSize) {
  ASSERT_TRUE(Patch("fixture.exe", SaveType::Chinese).saved);
  const std::string patched = ReadFile("fixture.exe");
  const std::size_t marker = Word(patched, FieldsOf(patched, ".rsrc").pointerToRawData()) - 0x200;
  const std::size_t virtualSize = marker + 24;
  const std::size_t directorySize = marker + 28;
  const struct {
    std::size_t field;
    std::uint32_t value;
  } damages[] = {{virtualSize, 0xfffff001},
                 {virtualSize, 0xffffffff},
                 {virtualSize, 0x10},
                 {directorySize, 0xffffffff},
                 {directorySize, 0x80000000}};
  for (const auto& damage : damages) {
    std::string file = patched;
    PutWord(file, damage.field, damage.value);
    WriteFile("damaged.exe", file);
    for (const SaveType type : {SaveType::Chinese, SaveType::Restore}) {
      const Outcome outcome = Patch("damaged.exe", type);
      EXPECT_FALSE(outcome.opened) << std::hex << damage.value;
      EXPECT_EQ(outcome.reporter.errors,
                std::vector<std::string>{"damaged.exe\n中保存的原始资源已经损坏，无法进行修改！"});
      EXPECT_TRUE(ReadFile("damaged.exe") == file);
    }
  }
}

TEST_F(PeFixture, RefusesSectionsThatShareTheResourcesBytes) {
  std::string original = ReadFile("original.exe");
  const HeaderFields resources = FieldsOf(original, ".rsrc");
  const HeaderFields relocations = FieldsOf(original, ".reloc");
  ASSERT_NE(relocations.section, 0u);
  const std::uint32_t resourcesEnd =
      Word(original, resources.pointerToRawData()) + Word(original, resources.section + 16);
  PutWord(original, relocations.pointerToRawData(), resourcesEnd - 16);
  WriteFile("overlap.exe", original);
  const Outcome outcome = Patch("overlap.exe", SaveType::Chinese);
  EXPECT_FALSE(outcome.opened);
  EXPECT_EQ(outcome.reporter.errors,
            std::vector<std::string>{"overlap.exe\n中有区块的数据与资源块重叠，无法进行修改！"});
  EXPECT_EQ(ReadFile("overlap.exe"), original);
}

// A directory entry of each level that leads back to a directory already met.
TEST_F(PeFixture, RefusesResourceTreesThatLoopAtOpening) {
  const std::string original = ReadFile("original.exe");
  const std::size_t section = Word(original, FieldsOf(original, ".rsrc").pointerToRawData());
  constexpr std::uint32_t kSubdirectory = 0x80000000;
  constexpr std::size_t kFirstEntryTarget = 16 + 4;
  const std::uint32_t names = Word(original, section + kFirstEntryTarget) & ~kSubdirectory;
  const std::uint32_t languages =
      Word(original, section + names + kFirstEntryTarget) & ~kSubdirectory;
  const struct {
    const char* name;
    std::uint32_t directory;  // whose first entry is made to point at itself
  } loops[] = {{"root.exe", 0}, {"names.exe", names}, {"languages.exe", languages}};
  for (const auto& loop : loops) {
    std::string file = original;
    PutWord(file, section + loop.directory + kFirstEntryTarget, kSubdirectory | loop.directory);
    WriteFile(loop.name, file);
    const Outcome outcome = Patch(loop.name, SaveType::Chinese);
    EXPECT_FALSE(outcome.opened) << loop.name;
    EXPECT_EQ(outcome.reporter.errors,
              std::vector<std::string>{std::string(loop.name) + "\n不是标准的PE格式可执行文件！"});
    EXPECT_TRUE(ReadFile(loop.name) == file) << loop.name;
  }
}

// A language entry that claims a directory below the language level opens, but the rebuild
// refuses it; the file is then left as it was, not written back untranslated.
TEST_F(PeFixture, ATreeThatTheRebuildRefusesIsNotWritten) {
  std::string file = ReadFile("original.exe");
  const std::size_t section = Word(file, FieldsOf(file, ".rsrc").pointerToRawData());
  constexpr std::uint32_t kSubdirectory = 0x80000000;
  constexpr std::size_t kFirstEntryTarget = 16 + 4;
  const std::uint32_t names = Word(file, section + kFirstEntryTarget) & ~kSubdirectory;
  const std::uint32_t languages = Word(file, section + names + kFirstEntryTarget) & ~kSubdirectory;
  const std::size_t language = section + languages + kFirstEntryTarget;
  PutWord(file, language, Word(file, language) | kSubdirectory);
  WriteFile("deep.exe", file);
  for (const SaveType type : {SaveType::Chinese, SaveType::ChineseBeside}) {
    const Outcome outcome = Patch("deep.exe", type);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.reporter.errors,
              std::vector<std::string>{"该资源不是标准格式，本软件不予支持！"});
    EXPECT_TRUE(ReadFile("deep.exe") == file);
  }
}

// Large saved resources push the relocations further into the file than their address, which
// the format allows: the linker's tools read the patched program, and the resource lister stops
// on that field alone.
TEST_F(PeFixture, ALargePatchedProgramStaysReadable) {
  WriteFile("large.bin", std::string(200000, 'x'));
  patch::test::BuildPe(patch::test::FixtureScript() + "3 RCDATA \"large.bin\"\n", "large.exe");
  ASSERT_TRUE(Patch("large.exe", SaveType::Chinese).saved);
  EXPECT_NE(Shell("i686-w64-mingw32-objdump -p large.exe").find("Resource Directory [.rsrc]"),
            std::string::npos);
  EXPECT_NE(Script("large.exe").find("3 RCDATA"), std::string::npos);
  std::string file = ReadFile("large.exe");
  const HeaderFields relocations = FieldsOf(file, ".reloc");
  const std::size_t address = relocations.section + 12;
  ASSERT_GT(Word(file, relocations.pointerToRawData()), Word(file, address));
  EXPECT_NE(Resources("large.exe").find("premature end"), std::string::npos);
  PutWord(file, address, Word(file, relocations.pointerToRawData()));
  WriteFile("raised.exe", file);
  EXPECT_EQ(Resources("raised.exe").find("premature end"), std::string::npos);
  EXPECT_NE(Resources("raised.exe").find("--type=10 --name=3 --language=2052"), std::string::npos);
}

// A program of several megabytes, most of them data ahead of its resources: the patch reads back
// with the pack's texts, and a restore gives back every byte.
TEST_F(PeFixture, AProgramOfSeveralMegabytesPatchesAndRestores) {
  std::string data((std::size_t{9} << 20) + 5, '\0');
  std::mt19937 random(11);
  for (char& byte : data) byte = static_cast<char>(random());
  WriteFile("data.bin", data);
  WriteFile("data.s", ".data\n.globl _table\n_table:\n.incbin \"data.bin\"\n");
  patch::test::BuildPe(patch::test::FixtureScript(), "big.exe", "data.s");
  const std::string original = ReadFile("big.exe");
  ASSERT_GT(original.size(), data.size());
  ASSERT_TRUE(Patch("big.exe", SaveType::Chinese).saved);
  EXPECT_NE(Script("big.exe").find(R"~(POPUP L"\x6587\x4ef6(&F)")~"), std::string::npos);
  const std::string patched = ReadFile("big.exe");
  EXPECT_NE(patched.find(data), std::string::npos);

  RecordingReporter reporter;
  TPE reopened(reporter);
  reopened.FileName = "big.exe";
  ASSERT_TRUE(reopened.OpenFile());
  Listing current;
  reopened.ReadResource(false, current, kChinese);
  EXPECT_NE(std::ranges::find(current, Ansi("#文件(&F)")), current.end());
  reopened.CloseFile();

  ASSERT_TRUE(Patch("big.exe", SaveType::Chinese).saved);
  EXPECT_TRUE(ReadFile("big.exe") == patched);
  ASSERT_TRUE(Patch("big.exe", SaveType::Restore).saved);
  EXPECT_TRUE(ReadFile("big.exe") == original);
}

TEST_F(PeFixture, RefusesWhatItCannotReadAndLeavesItAlone) {
  REQUIRE_TOOL("x86_64-w64-mingw32-gcc");
  const std::string notPe = "\n不是标准的PE格式可执行文件！";
  WriteFile("main.c", "int main(void) { return 0; }\n");
  Shell("i686-w64-mingw32-gcc -s main.c -o plain.exe");
  Shell("x86_64-w64-mingw32-windres -c 1252 fixture.rc -O coff -o wide.o");
  Shell("x86_64-w64-mingw32-gcc -s main.c wide.o -o wide.exe");
  WriteFile("garbage.exe", std::string(4096, '\x5A'));
  WriteFile("mz.exe", "MZ" + std::string(200, '\xFF'));
  const std::string original = ReadFile("original.exe");
  std::vector<std::pair<std::string, std::string>> cases{
      {"plain.exe", "\n中不存在资源块信息，无法进行修改！"},
      {"wide.exe", notPe},
      {"garbage.exe", "\n不是标准的可执行文件！"},
      {"mz.exe", notPe}};
  // Cut at every offset of the headers and the section table.
  const std::size_t tableEnd = Word(original, 60) + 248 + 40 * 10;
  for (std::size_t cut = 64; cut <= tableEnd; cut += 4) {
    const std::string name = "cut" + std::to_string(cut) + ".exe";
    WriteFile(name, original.substr(0, cut));
    cases.emplace_back(name, notPe);
  }
  for (const auto& [name, message] : cases) {
    const std::string sum = Sha256(name);
    const Outcome outcome = Patch(name, SaveType::Chinese);
    EXPECT_FALSE(outcome.opened) << name;
    const auto& said =
        outcome.reporter.errors.empty() ? outcome.reporter.warnings : outcome.reporter.errors;
    ASSERT_EQ(said.size(), 1u) << name;
    EXPECT_EQ(said[0], name + message);
    EXPECT_EQ(Sha256(name), sum) << name;
  }
}

TEST_F(PeFixture, SignedAndUnstrippedFilesStayReadable) {
  REQUIRE_TOOL("osslsigncode");
  REQUIRE_TOOL("openssl");
  Shell(
      "openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -subj /CN=Fixture "
      "-days 2");
  Shell("osslsigncode sign -certs cert.pem -key key.pem -in original.exe -out signed.exe");
  // The signature is found where the moved directory points, and is the one that was signed; the
  // digest of the changed file differs, of course.
  const auto signedDigest = [](const std::string& file) {
    const std::string verified = Shell("osslsigncode verify " + file);
    const auto at = verified.find("Current message digest");
    return at == std::string::npos ? std::string()
                                   : verified.substr(at, verified.find('\n', at) - at);
  };
  const std::string digest = signedDigest("signed.exe");
  ASSERT_FALSE(digest.empty());
  ASSERT_TRUE(Patch("signed.exe", SaveType::Chinese).saved);
  EXPECT_EQ(signedDigest("signed.exe"), digest);

  patch::test::BuildPe(patch::test::FixtureScript(), "debug.exe", "-g");
  fs::copy_file("debug.exe", "debug-original.exe");
  ASSERT_TRUE(Patch("debug.exe", SaveType::Chinese).saved);
  const std::string symbols = Shell("i686-w64-mingw32-nm debug.exe");
  EXPECT_GT(symbols.size(), 1000u);
  EXPECT_EQ(symbols, Shell("i686-w64-mingw32-nm debug-original.exe"));
  const std::string dwarf = Shell("i686-w64-mingw32-objdump --dwarf=info debug.exe | tail -n +4");
  EXPECT_NE(dwarf.find("DW_TAG_compile_unit"), std::string::npos);
  EXPECT_TRUE(dwarf ==
              Shell("i686-w64-mingw32-objdump --dwarf=info debug-original.exe | tail -n +4"));
}

// The colour index of a pixel of a 4-bit icon image, counted from the top left.
int PixelAt(const std::string& image, int size, int x, int y) {
  const std::size_t row = 40 + 64 + static_cast<std::size_t>(size - 1 - y) * (size / 2);
  const auto byte = static_cast<std::uint8_t>(image.at(row + x / 2));
  return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool MaskAt(const std::string& image, int size, int x, int y) {
  const std::size_t maskRow = 4;  // 32 or 16 bits, padded to a word
  const std::size_t row =
      40 + 64 + size * size / 2 + static_cast<std::size_t>(size - 1 - y) * maskRow;
  return (static_cast<std::uint8_t>(image.at(row + x / 8)) >> (7 - x % 8)) & 1;
}

TEST_F(PeFixture, BadgesSixteenColourIconsOnly) {
  ASSERT_TRUE(Patch("fixture.exe", SaveType::Chinese).saved);
  const std::string large = Extract("fixture.exe", "--type=3 --name=1");
  const std::string small = Extract("fixture.exe", "--type=3 --name=2");
  struct Point {
    int size, x, y, index;  // index -1: untouched
  };
  const Point points[] = {{32, 21, 15, 15}, {32, 22, 16, 9},  {32, 16, 19, 15}, {32, 17, 19, 9},
                          {32, 16, 15, -1}, {32, 20, 21, -1}, {32, 29, 30, -1}, {32, 3, 3, -1},
                          {16, 9, 5, 15},   {16, 10, 6, 9},   {16, 7, 8, 9},    {16, 6, 5, -1},
                          {16, 15, 6, -1}};
  for (const Point& p : points) {
    const std::string& image = p.size == 32 ? large : small;
    const int expected = p.index < 0 ? (p.x + p.y) % 16 : p.index;
    EXPECT_EQ(PixelAt(image, p.size, p.x, p.y), expected) << p.size << " " << p.x << "," << p.y;
    EXPECT_EQ(MaskAt(image, p.size, p.x, p.y), p.index < 0) << p.size << " " << p.x << "," << p.y;
  }
  EXPECT_EQ(large.size(), Extract("original.exe", "--type=3 --name=1").size());
  EXPECT_EQ(Extract("fixture.exe", "--type=3 --name=3"),
            Extract("original.exe", "--type=3 --name=3"));
}

TEST_F(PeFixture, AddsTheAuthorControlOnce) {
  const std::string pack =
      Ansi(":fixture.exe\n#Cancel@#本软件汉化版由某人用Lumbrel制作完成\n") + Pack();
  ASSERT_TRUE(Patch("fixture.exe", SaveType::Chinese, pack).saved);
  EXPECT_EQ(Script("fixture.exe").find("10 DIALOG 0, 0, 160, 130"), std::string::npos);
  ASSERT_TRUE(Patch("fixture.exe", SaveType::Chinese, pack).saved);
  const std::string twice = ReadFile("fixture.exe");
  ASSERT_TRUE(Patch("fixture.exe", SaveType::Chinese, pack).saved);
  EXPECT_EQ(ReadFile("fixture.exe"), twice);
  const std::string script = Script("fixture.exe");
  const std::string dialog = script.substr(script.find("10 DIALOG"), 900);
  EXPECT_NE(dialog.find("10 DIALOG 0, 0, 160, 130"), std::string::npos) << dialog;
  const auto first = dialog.find("0, 80, 160, 50");
  EXPECT_NE(first, std::string::npos) << dialog;
  EXPECT_EQ(dialog.find("0, 80, 160, 50", first + 1), std::string::npos);
}

TEST_F(PeFixture, AFullDiskLeavesTheFileAndNoDraft) {
  const std::string sum = Sha256("fixture.exe");
  const auto before = std::distance(fs::directory_iterator("."), fs::directory_iterator());
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = fs::file_size("fixture.exe");
  setrlimit(RLIMIT_FSIZE, &small);
  const Outcome outcome = Patch("fixture.exe", SaveType::Chinese);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.reporter.errors,
            std::vector<std::string>{"保存文件失败！\n请检查磁盘空间后再试！"});
  EXPECT_EQ(Sha256("fixture.exe"), sum);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), before);
}

TEST_F(PeFixture, AListingWithoutLinesKeepsEveryText) {
  RecordingReporter reporter;
  TPE pe(reporter);
  pe.FileName = "fixture.exe";
  ASSERT_TRUE(pe.OpenFile());
  // No sections at all, then sections cut short.
  ASSERT_TRUE(pe.SaveFile(SaveType::Chinese, {}));
  const std::string script = Script("fixture.exe");
  for (const char* text : {R"~(POPUP "&File")~", R"~(CAPTION "Settings")~",
                           R"~(PUSHBUTTON "Cancel")~", R"~(1, "First string")~"}) {
    EXPECT_NE(script.find(text), std::string::npos) << text;
  }
  fs::copy_file("original.exe", "fixture.exe", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(pe.OpenFile());
  ASSERT_TRUE(
      pe.SaveFile(SaveType::Chinese, {"MENU,1", "{", "#" + Ansi("文件"), "}", "DIALOG,10", "{"}));
  const std::string cut = Script("fixture.exe");
  EXPECT_NE(cut.find(R"~(POPUP L"\x6587\x4ef6")~"), std::string::npos);
  EXPECT_NE(cut.find(R"~(MENUITEM "&Open")~"), std::string::npos);
  EXPECT_NE(cut.find(R"~(CAPTION "Settings")~"), std::string::npos);
}

// A dialog named by a string heads its section with the low half of the name's offset; another
// dialog gets that number as its identifier, so that both heads are equal.
TEST_F(PeFixture, ResourcesWithEqualHeadsEachTakeTheirOwnSection) {
  const auto script = [](int id) {
    return "LANGUAGE 9, 1\nNAMED DIALOG 0, 0, 80, 40\nCAPTION \"Named\"\nBEGIN\n  LTEXT \"First\", "
           "1, 5, 5, "
           "40, 10\nEND\n" +
           std::to_string(id) +
           " DIALOG 0, 0, 80, 40\nCAPTION \"Numbered\"\nBEGIN\n  LTEXT \"Second\", 1, 5, 5, 40, "
           "10\nEND\n";
  };
  patch::test::BuildPe(script(1), "twins.exe");
  // Restoring an unmarked file is refused after the listing, which is all that is wanted here.
  Outcome first = Patch("twins.exe", SaveType::Restore);
  ASSERT_TRUE(first.opened);
  ASSERT_EQ(first.listing.size(), 10u);
  const std::string head = first.listing[0];
  ASSERT_TRUE(head.starts_with("DIALOG,") && head != "DIALOG,1") << head;
  patch::test::BuildPe(script(std::stoi(head.substr(7))), "twins.exe");
  const std::string pack = Ansi(":twins.exe\n~Named@~甲\n#First@#一\n~Numbered@~乙\n#Second@#二\n");
  const Outcome twins = Patch("twins.exe", SaveType::Chinese, pack);
  ASSERT_TRUE(twins.saved);
  EXPECT_EQ(twins.listing[0], head);
  EXPECT_EQ(twins.listing[5], head);
  const std::string rc = Script("twins.exe");
  const auto named = rc.find("\"NAMED\" DIALOG");
  ASSERT_NE(named, std::string::npos) << rc;
  const std::string namedDialog = rc.substr(named, 200);
  EXPECT_NE(namedDialog.find(R"~(CAPTION L"\x7532")~"), std::string::npos) << namedDialog;
  EXPECT_NE(namedDialog.find(R"~(LTEXT L"\x4e00")~"), std::string::npos) << namedDialog;
  const std::string numbered = rc.substr(rc.find(head.substr(7) + " DIALOG"), 200);
  EXPECT_NE(numbered.find(R"~(CAPTION L"\x4e59")~"), std::string::npos) << numbered;
  EXPECT_NE(numbered.find(R"~(LTEXT L"\x4e8c")~"), std::string::npos) << numbered;
}

TEST_F(PeFixture, RefusesToMoveTheAddressOfASectionThatTheImageUses) {
  WriteFile("extra.bin", std::string(100, 'e'));
  Shell(
      "i686-w64-mingw32-objcopy --add-section .extra=extra.bin "
      "--set-section-flags .extra=alloc,load,data original.exe extra.exe");
  ASSERT_NE(Shell("i686-w64-mingw32-objdump -h extra.exe").find(".extra"), std::string::npos);
  const std::string sum = Sha256("extra.exe");
  // A text long enough to grow the section by more than a page.
  const std::string pack = Ansi(":extra.exe\n#&Open@#" + std::string(5000, 'o') + "\n");
  const Outcome outcome = Patch("extra.exe", SaveType::Chinese, pack);
  EXPECT_FALSE(outcome.saved);
  ASSERT_EQ(outcome.reporter.errors.size(), 1u);
  EXPECT_TRUE(outcome.reporter.errors[0].starts_with("extra.exe\n"));
  EXPECT_EQ(Sha256("extra.exe"), sum);
  // Behind the relocations alone, the same growth is made, and the long text is written whole.
  EXPECT_TRUE(Patch("fixture.exe", SaveType::Chinese, pack).saved);
  EXPECT_NE(Script("fixture.exe").find("MENUITEM \"" + std::string(5000, 'o') + "\", 100"),
            std::string::npos);
}

// Creation data of an extended item follow its count word directly; the item behind starts on
// the next 4-byte boundary.
TEST_F(PeFixture, KeepsTheCreationDataOfExtendedItems) {
  patch::test::BuildPe(
      "LANGUAGE 9, 1\n30 DIALOGEX 0, 0, 100, 50\nCAPTION \"T\"\nBEGIN\n"
      "  CONTROL \"Ab\", 5, \"BUTTON\", 0, 1, 2, 30, 10, 0, 0 { 0x1122, 0x3344, 0x5566 }\n"
      "  CONTROL \"Cd\", 6, \"BUTTON\", 0, 1, 20, 30, 10\nEND\n",
      "created.exe");
  const Outcome outcome =
      Patch("created.exe", SaveType::Chinese, Ansi(":created.exe\n#Ab@#甲\n#Cd@#乙\n"));
  ASSERT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.listing, (Listing{"DIALOG,30", "{", "~T", "#Ab", "#Cd", "}"}));
  const std::string rc = Script("created.exe");
  EXPECT_NE(rc.find("CONTROL L\"\\x7532\", 5, \"BUTTON\", 0x50000000, 1, 2, 30, 10\n"
                    "  BEGIN\n  L\"\\x1122\\x3344\\x5566\"\n  END\n"
                    "  CONTROL L\"\\x4e59\", 6, \"BUTTON\", 0x50000000, 1, 20, 30, 10\n"),
            std::string::npos)
      << rc;
}

}  // namespace
}  // namespace kavolt::patch::pe
