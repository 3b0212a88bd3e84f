#include <malloc.h>

#include <cstdlib>
#include <random>

#include "objects/file/file_test.h"

namespace kavolt::file {
namespace {

using TextFile = FileTest;

// Large blocks are mapped apart from the heap.
std::size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

TEST_F(TextFile, AppendsLinesAfterAHeaderUpToAnUnendedLast) {
  Open("x,y\n1,2.5e+1\n-3,,4,\nab5c,6", "file.newactions = 1; file.nlinemode = 1; newsheet S A");
  EXPECT_EQ(Run("file.lread(A); for (i=0; i<3; i+=1) { type %A $(file.linerow(S)) }"),
            "x,y 2\nx,y 4\nx,y 2\n");
  EXPECT_THAT(Column("S_A"), ElementsAre(1, -3, 5));
  EXPECT_THAT(Column("S_B"), ElementsAre(25, 4, 6));
  EXPECT_THAT(Column("S_C"), ElementsAre(kMissingValue, kMissingValue));
  EXPECT_EQ(FailureOf("file.linerow(S)"), 33);
}

TEST_F(TextFile, ReadsWholeTokensIntoARowAcrossLines) {
  Open("word;;two words\r\n3;4;5;6", "newsheet S A; file.listsep(\";\")");
  EXPECT_EQ(Number("file.readrow(S,4) + file.readrow(S)"), 7);
  EXPECT_THAT(Column("S_A"), ElementsAre(kMissingValue, 4));
  EXPECT_THAT(Texts("S_B"), ElementsAre("two words", "5"));
  EXPECT_THAT(Column("S_C"), ElementsAre(3, 6));
}

TEST_F(TextFile, LeavesTheRowOfAnEmptyTokenAlone) {
  SetColumn("S_A", {9, 9, 9});
  Open("5,,7\r\n8,1");
  EXPECT_EQ(Number("file.readarray(S_A,2,5)"), 4);
  EXPECT_THAT(Column("S_A"), ElementsAre(9, 5, 9, 7, 8));
}

TEST_F(TextFile, ReadsIntoAVariable) {
  const struct {
    const char* settings;
    const char* call;
    std::string text;
    int position;
  } kCases[] = {
      {"", "lread(a)", "ab,c", 6},
      {"file.nlinemode = 1", "lread(A)", "ab,c\r", 6},
      {"file.nlinemode = 2", "lread(A)", "ab,c", 5},
      {"file.setpos(16)", "lread(A)", "4", 17},
      {"", "tread(A,2)", "ab,c\r\nEND", 11},
      {"file.nlinemode = 1", "tread(A,-1)", "ab,c\rEND\r1;2\r4", 17},
      {"", "readtoken(A,1)", "ab,", 3},
      {"", "readtoken(A,2)", "ab,c", 6},
      {"file.new = 1", "readtoken(A,2)", "ab,c\r\n", 6},
      {"", "cread(A,5)", "ab,c\r", 5},
      {"file.setpos(14)", "cread(A,2e9)", "\r\n4", 17},
      {"file.setpos(11)", "ascii(A)", "1;2\r\n4", 17},
      {"file.ascii.readmode = 1; file.ascii.include$ = 0123456789", "ascii(A)", "124", 17},
      {"file.ascii.exclude$ = bN; file.ascii.stopmode = 8", "ascii(A)", "a,c\r\n", 6},
      {"file.ascii.stopmode = 1; file.ascii.stopchar$ = \"#;\"", "ascii(A)", "ab,c\r\nEND\r\n1;",
       13},
      {"file.ascii.stopmode = 2; file.ascii.stopstring$ = ab", "ascii(A)", "ab,", 3},
      {"file.ascii.stopmode = 2; file.ascii.stopstring$ = END", "ascii(A)", "ab,c\r\nEND\r\n", 11},
      {"file.ascii.stopmode = 10; file.ascii.stopstring$ = ab", "ascii(A)", "ab,c\r\n", 6},
  };
  for (const auto& [settings, call, text, position] : kCases) {
    SCOPED_TRACE(fmt::format("{}; {}", settings, call));
    Open("ab,c\r\nEND\r\n1;2\r\n4", settings);
    EXPECT_EQ(Number(fmt::format("file.{}", call)), text.size());
    EXPECT_EQ(Variable('A'), text);
    EXPECT_EQ(Number("file.getpos()"), position);
  }
}

TEST_F(TextFile, CollectsTextAndNumbersAtOnce) {
  Open("1,x2\r\n3,4", "newsheet S A; file.ascii.stopmode = 4; file.ascii.ntokens = 3");
  EXPECT_EQ(Run("type $(file.ascii(T,S)) $(S_A[1]) $(S_B[1]) $(S_C[1]) $(file.getpos())"),
            "3 1 2 3 8\n");
  EXPECT_EQ(Variable('T'), "1,x2\r\n3,");
}

TEST_F(TextFile, WritesQuotedTextsAndVariablesOfAnyLength) {
  const std::string longText(20'000, 'x');
  Open(longText, "file.ascii(B); file.open(out,1)");
  EXPECT_EQ(Run(R"(type $(file.lwrite("a, b"c)) $(file.twrite("")) $(file.twrite(12))
                   file.nlinemode = 1; file.lwrite(big))"),
            "6 0 2\n");
  EXPECT_TRUE(test::ReadFile("out") == "a, b\r\n12" + longText + "\n");
}

TEST_F(TextFile, ReadsABlockAsStrtodDoes) {
  constexpr int kRows = 20'000;
  std::mt19937_64 random(1);
  std::string text;
  std::vector<double> expected[2];
  for (int i = 0; i < 2 * kRows; ++i) {
    const std::string field = fmt::format("{}{}.{}E{}", i % 3 == 0 ? "-" : "", random() % 1000,
                                          random(), static_cast<int>(random() % 600) - 320);
    expected[i % 2].push_back(std::strtod(field.c_str(), nullptr));
    text += field + (i % 2 == 0 ? "," : "\r\n");
  }
  Open(text, "newsheet S A B; file.new = 1");
  EXPECT_EQ(Number("file.wksblock(S,1,2,1,20000)"), kRows);
  EXPECT_EQ(Column("S_A"), expected[0]);
  EXPECT_EQ(Column("S_B"), expected[1]);
}

// The core grows a column by doubling it, which is all the room that a block may take.
TEST_F(TextFile, ReadsABlockIntoNoMoreThanTwiceTheRoomOfItsCells) {
  constexpr int kRows = 250'000;
  std::string text;
  for (int i = 0; i < kRows; ++i) fmt::format_to(std::back_inserter(text), "{}.5,-{}\n", i, i);
  Open(text, "newsheet S A B");
  const std::size_t before = HeapInUse();
  EXPECT_EQ(Number("file.wksblock(S,1,2,1,250000)"), kRows);
  const double grown = static_cast<double>(HeapInUse() - before);
  EXPECT_LE(grown, 2.0 * 2 * kRows * sizeof(double));
  EXPECT_EQ(Number("S_B[250000]"), 1 - kRows);
}

// Lines of one, two or three numbers, over many thousand rows: each column gets what its own
// rows hold, and the rows that a line leaves out keep what they had.
TEST_F(TextFile, ReadsABlockOfRaggedLinesIntoTheRowsTheyFill) {
  constexpr int kRows = 12'000;
  constexpr double kBefore = 0.25;
  std::string text;
  std::vector<double> expected[3];
  for (int row = 0; row < kRows; ++row) {
    const int count = 1 + (row * 7 / 5) % 3;
    for (int column = 0; column < 3; ++column) {
      const double value = row * 3 + column + 0.5;
      if (column < count) fmt::format_to(std::back_inserter(text), "{} ", value);
      expected[column].push_back(column < count ? value : kBefore);
    }
    text += row % 1000 == 999 ? "\n\n" : "\n";
    if (row % 1000 == 999) {
      for (auto& column : expected) column.push_back(kBefore);
    }
  }
  for (const char* name : {"S_A", "S_B", "S_C"}) {
    SetColumn(name, std::vector<double>(expected[0].size(), kBefore));
  }
  Open(text);
  EXPECT_EQ(Number("file.wksblock(S,1,3,1)"), static_cast<double>(expected[0].size()));
  EXPECT_EQ(Column("S_A"), expected[0]);
  EXPECT_EQ(Column("S_B"), expected[1]);
  EXPECT_EQ(Column("S_C"), expected[2]);
}

// A column that the worksheet lacks ends the block where its first number comes; what came before
// it stays written.
TEST_F(TextFile, KeepsTheNumbersOfABlockBeforeAColumnThatCannotTakeThem) {
  Open("1\n2\n3 4\n5 6\n", "file.newactions = 1; newsheet S A");
  EXPECT_EQ(FailureOf("file.wksblock(S,1,2,1)"), 20);
  EXPECT_THAT(Column("S_A"), ElementsAre(1, 2, 3));
}

TEST_F(TextFile, ReadsABlockOfTheCurrentFileUpToAForeignLine) {
  Open("head\r\n1 2\t3\r\n\r\n4\r\n5 1e5 6\r\n7 --\r\n8 9",
       "newsheet S A B C; h = file.hfile; file.open(other,0); file.lread(A,h); file.switchmode(1)");
  const std::string report = " $(file.error) $(file.getpos()) %Z.";
  Run("n = file.wksblock(S,2,3,2)");
  EXPECT_EQ(Run("type $(n)" + report), "3 1031 27 e5 6.\n");
  EXPECT_THAT(Column("S_B"), ElementsAre(kMissingValue, 1, kMissingValue, 4));
  EXPECT_THAT(Column("S_C"), ElementsAre(kMissingValue, 2));
  Run("n = file.wksblock(S,1,2,1)");
  EXPECT_EQ(Run("type $(n)" + report), "0 1031 33 .\n");
  EXPECT_THAT(Column("S_A"), ElementsAre(7));
  Run("last = file.getpos()");
  EXPECT_EQ(Run("type $(file.wksblock(S,1,2)) $(file.error) $(S_A[1])"), "1 1030 8\n");
  // Under the new numbering a block read to the end of the file as asked keeps its code in
  // `error` without failing; one that the file cuts short fails.
  Run("file.new = 1; file.setpos(last)");
  EXPECT_EQ(Run("type $(file.wksblock(S,1,2)) $(file.error)"), "1 33\n");
  Run("file.setpos(last)");
  EXPECT_EQ(FailureOf("file.wksblock(S,1,2,1,9)"), 33);
}

// A foreign character counts wherever it lies: past the columns read, or after a token that is no
// number. The line then stores nothing, and %Z holds it from that character on.
TEST_F(TextFile, StoresNothingOfALineWithAForeignCharacter) {
  const struct {
    std::string text;
    const char* call;
    const char* report;
  } kCases[] = {
      {"1 2 x\r\n3", "file.wksblock(S,1,1,1)", "0 1031 7 x."},
      {"-- 2 +4\r\n5", "file.wksblock(S,1,2,1)", "0 1031 9 +4."},
      {"6,-\t7e\n", "file.wksblock(S,1,3,1)", "0 1031 7 e."},
  };
  Run("newsheet S A B C");
  for (const auto& [text, call, report] : kCases) {
    SCOPED_TRACE(text);
    Open(text);
    Run(std::string("n = ") + call);
    EXPECT_EQ(Run("type $(n) $(file.error) $(file.getpos()) %Z."), std::string(report) + "\n");
    EXPECT_THAT(Column("S_A"), IsEmpty());
  }
}

}  // namespace
}  // namespace kavolt::file
