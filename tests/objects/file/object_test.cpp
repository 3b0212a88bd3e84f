#include <algorithm>
#include <filesystem>

#include "coreutil/tokens.h"
#include "objects/file/file_test.h"
#include "support/manual_page.h"

namespace kavolt::file {
namespace {

using FileObject = FileTest;
using testing::StartsWith;

// The manual's first example reads a CSV file with a header line, as the page says it does.
TEST_F(FileObject, TheManualsExampleReadsAFileWithAHeader) {
  test::WriteFile("run.csv", "time,volts\n1,0.5\n2,0.75\n3,1.5\n");
  Run(test::FirstCodeBlock(KAVOLT_FILE_REFERENCE));
  EXPECT_EQ(Variable('T'), "time,volts");
  EXPECT_THAT(Column("S_A"), ElementsAre(1, 2, 3));
  EXPECT_THAT(Column("S_B"), ElementsAre(0.5, 0.75, 1.5));
}

TEST_F(FileObject, ListsEveryKeywordAndTheReferenceExplainsIt) {
  const std::string reference = platform::ToUpper(test::ReadFile(KAVOLT_FILE_REFERENCE));
  for (const auto& [help, count] : {std::pair{"file.syntax()", 81}, {"file.altspell()", 20}}) {
    const std::string printed = Run(help);
    const auto keywords =
        coreutil::SplitWords(std::string_view(printed).substr(printed.find('\n')));
    EXPECT_EQ(keywords.size(), count);
    for (std::string_view keyword : keywords) {
      EXPECT_THAT(reference, testing::ContainsRegex(fmt::format("`{}[`($]", keyword)));
    }
  }
  const std::string listing = Run("file.=");
  EXPECT_THAT(listing, StartsWith("RESET()\nLISTSEP()\nOPEN()\n  OPEN.MODE\t0\n"));
  EXPECT_THAT(listing, HasSubstr("  ASCII.LINES\t1\n"));
  EXPECT_THAT(listing, HasSubstr("HFILE\t-1\nNBYTES\t1\n"));
}

TEST_F(FileObject, PrintsHelp) {
  EXPECT_EQ(Run("file.syntax(open)"), "fio.OPEN([filename$][,mode])\n");
  EXPECT_EQ(Run("file.altspell(rewind); file.altspell(nbyte); file.syntax(openmode)"),
            "REWIND\nTOSTART\nTOBEGIN\nTOBEGINNING\nNBYTES\nNBYTE\n");
  EXPECT_EQ(Run("file.listall()"), "No open files.\n");
  Run("file.open(a,2); file.open( \"b, c\" , 0); file.reset()");
  EXPECT_EQ(Run("type $(file.listall(mode))"),
            " hFile  Mode   Name\n\n     1  both   a\n     2  read   b, c\n2\n");
  EXPECT_THAT(Run("file.listall(,p)"), HasSubstr(std::filesystem::absolute("a").string()));
}

TEST_F(FileObject, NumbersEachFailureInBothWays) {
  const struct {
    const char* statement;
    int newNumber;
    int oldNumber;
  } kCases[] = {
      {"file.open(x,3)", 12, 3},
      {"file.name$ = \"\"; file.open()", 261, 1153},
      {"file.open(no/folder,1)", 22, 1153},
      {"file.open(.,0)", 22, 1153},
      {"file.open(in,1)", 22, 1153},
      {"file.open(/proc/kavolt,0)", 21, 1153},
      {"file.close(99)", 14, 1156},
      {"file.close(100000)", 13, 3},
      {"file.close(); file.getpos()", 13, 1024},
      {"file.exists()", 5, 65},
      {"file.remove(none)", 15, 1156},
      {"file.remove(user)", 24, 1156},
      {"file.size(,none)", 15, 1156},
      {"file.setpos()", 10, 65},
      {"file.setpos(2^31); file.getpos()", 0, 1156},
      {"file.jump()", 10, 10},
      {"file.jump(-1)", 27, 1156},
      {"file.jumpchunk(1,5)", 12, 3},
      {"file.switchmode(7)", 12, 3},
      {"file.read(8)", 268, 2},
      {"file.nbytes = 8; file.read()", 12, 2},
      {"file.read(4)", 33, 1158},
      {"file.fread()", 33, 1157},
      {"file.write()", 10, 65},
      {"file.switchmode(1); file.read()", 28, 1157},
      {"file.switchmode(1); file.lread(A)", 28, 28},
      {"file.switchmode(1); file.cread(A,1)", 30, 1157},
      {"file.switchmode(0); file.write(1)", 29, 1155},
      {"file.switchmode(0); file.twrite(1)", 31, 6},
      {"file.signed = 5; file.dread()", 12, 3},
      {"file.aread(S_A,1,2)", 10, 1024},
      {"file.aread(S_A,5,3,0)", 19, 64},
      {"file.aread(S_A,0,3,0)", 19, 64},
      {"file.aread(S_A,5,4,0)", 33, 33},
      {"file.aread(S_A,1,2,3)", 12, 3},
      {"file.aread(S_A,1,2,1)", 43, 43},
      {"file.skip = -1; file.aread(S_A,1,2,0)", 12, 3},
      {"file.aread(None,1,2,0)", 20, 6},
      {"file.awrite(None,1,2,0)", 20, 6},
      {"file.readrowbin(None,1,0)", 20, 6},
      {"file.readrecord(S,-1,BYTE)", 12, 3},
      {"file.writerecord(S,1,BYTE2)", 38, 38},
      {"file.readarray(None,1,2)", 20, 6},
      {"file.linerow(None)", 20, 6},
      {"file.nlinemode = 3; file.linerow(S)", 12, 3},
      {"file.toend(); file.linerow(S)", 33, 33},
      {"file.lread(1)", 18, 65},
      {"file.tread(A)", 10, 1024},
      {"file.readtoken(A,0)", 12, 0},
      {"file.toend(); file.cread(A,1)", 33, 33},
      {"file.cread(1,0)", 18, 65},
      {"file.cread(1)", 10, 1024},
      {"file.ascii(1)", 20, 6},
      {"file.ascii.tokens = -1; file.ascii()", 12, 12},
      {"file.listsep(x)", 10, 65},
      {"file.listsep(\"5\")", 20, 6},
      {"file.wksblock(S,2,2,1,1)", 20, 6},
      {"file.close(); file.wksblock(S,1,1,1,1)", 13, 4},
      {"file.sigmawin()", 10, 1024},
      {"file.sigmawin(S)", 33, 33},
      {"file.sigmados(S)", 33, 1158},
      {"file.wav(S)", 33, 4},
      {"file.mathematica(S)", 41, 41},
      {"file.syntax(openmode)", 262, -1},
      {"file.altspell(none)", 264, -1},
      {"file.size(file.hfile,in)", 9, -1},
  };
  Run("newsheet S A");
  for (const auto& [statement, newNumber, oldNumber] : kCases) {
    Open("123", "file.new = 1");
    EXPECT_EQ(FailureOf(statement), newNumber) << statement;
    Open("123");
    EXPECT_EQ(FailureOf(statement), oldNumber) << statement;
    EXPECT_EQ(test::ReadFile("in"), "123") << statement;
  }
  EXPECT_THAT(Column("S_A"), IsEmpty());
}

TEST_F(FileObject, TellsTheCauseOfAFault) {
  Open("", "file.new = 1");
  EXPECT_EQ(ErrorOf("file.open(in,1)"),
            "file.open: error 22, cannot open in: it is already open for writing");
  EXPECT_EQ(Run("type $(file.syserr) $(file.hfile)"), "11 -1\n");
  EXPECT_EQ(Run("try file.open(no/folder,0); type $(file.syserr)"), "3\n");
  EXPECT_EQ(Run("file.open(/dev/full,1); try file.dwrite(1); type $(file.syserr)"), "13\n");
  EXPECT_EQ(Run("file.new = 0; try file.lwrite(1); type $(file.syserr)"), "28\n");
  EXPECT_EQ(Run("try file.close(99); type $(file.syserr); file.close(); type $(file.syserr)"),
            "9\n0\n");
  EXPECT_EQ(Run("try file.ldwrite(1)"), "file.LDWrite() is not supported in this version\n");
  EXPECT_THAT(Run("try file.close(1,2); file.listerr()"), StartsWith("NuClose\t900\n"));
}

TEST_F(FileObject, ChecksPropertiesOnlyUnderNewActions) {
  EXPECT_EQ(Run("file.nbytes = 5.9; file.open.mode = 7; type $(file.nbyte) $(file.openmode)"),
            "5 7\n");
  Run("file.reset(); file.newactions = 1");
  for (const char* assignment : {"nbytes = 5", "byteorder = 3", "listsep = 256", "mode = -1"}) {
    EXPECT_EQ(FailureOf(fmt::format("file.{}", assignment)), 12) << assignment;
  }
  EXPECT_EQ(FailureOf("file.hfile = 5"), 14);
  EXPECT_EQ(Run("type $(file.nbytes) $(file.listsep) $(file.hfile)"), "1 44 -1\n");
  EXPECT_EQ(
      Run("file.listsep(\"\xA7\"); type $(file.listsep); file.listsep(); type $(file.listsep)"),
      "167\n44\n");
}

TEST_F(FileObject, CreatesButNeverTruncates) {
  test::WriteFile("old", "abcdef");
  EXPECT_EQ(Run(R"(file.open(Fresh,0); file.open(old,1); file.twrite("XY"); file.closeall()
                   type $(file.exists(Fresh)) $(file.remove(Fresh)) $(file.exists(Fresh)))"),
            "1 1 0\n");
  EXPECT_EQ(test::ReadFile("old"), "XYcdef");
  // The way to replace a file that the manual gives.
  Run(R"(file.remove(old); file.open(old,1); file.twrite("Z"); file.closeall())");
  EXPECT_EQ(test::ReadFile("old"), "Z");
}

TEST_F(FileObject, MovesAndSwitchesModeInPlace) {
  Open(std::string(100, 'x'));
  EXPECT_EQ(Run("type $(file.toend()) $(file.rewind()) $(file.jumpchunk(3,8)) $(file.jump(-4))"),
            "100 0 24 20\n");
  EXPECT_EQ(Run(R"(h = file.hfile; try file.switchmode(7)
                   type $(file.switchmode(1) == h) $(file.getpos()) $(file.write(65)))"),
            "1 20 1\n");
  EXPECT_EQ(test::ReadFile("in")[20], 'A');

  std::filesystem::resize_file("in", 5'000'000'000);
  EXPECT_EQ(Run("type $(file.size()) $(file.size(,in)) $(file.setpos(4e9))"),
            "5000000000 5000000000 4000000000\n");
}

TEST_F(FileObject, ReadsWhatWasWrittenSinceItLastRead) {
  Open("abc", "w = file.hfile; r = file.open(in,0); file.read()");
  EXPECT_EQ(Run("file.twrite(\"xyz\",w); file.cread(A,2,r); type %A"), "yz\n");
  test::WriteFile("in", "new");
  EXPECT_EQ(Run("file.rewind(); file.cread(A,3); type %A"), "new\n");
}

}  // namespace
}  // namespace kavolt::file
