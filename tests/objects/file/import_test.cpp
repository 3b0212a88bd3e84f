#include "objects/file/file_test.h"

namespace kavolt::file {
namespace {

using Import = FileTest;
using Short = std::int16_t;

std::string Padded(std::string text, std::size_t size) {
  text.resize(size);
  return text;
}

// 16-bit mono, with three samples whatever `size` says.
std::string Wave(int rate, std::uint32_t size, int extraBytes = 0, const char* chunk = "data") {
  return "RIFF....WAVEfmt " +
         Pack(16 + extraBytes, Short{1}, Short{1}, rate, 0, Short{2}, Short{16}) +
         std::string(extraBytes, '\0') + chunk + Pack(size, Short{-1}, Short{2}, Short{3});
}

TEST_F(Import, ReadsTheSamplesThatSoxWrote) {
  for (const auto& [bits, channels] : {std::pair{8, 1}, {16, 2}, {24, 2}, {32, 1}}) {
    SCOPED_TRACE(bits);
    const auto samples = test::RunCommand(fmt::format(
        "sox -V1 -r 8000 -n -b {} -c {} -t wavpcm s.wav synth 0.125 sine 440 sine 97 vol 0.9 && "
        "sox -V1 s.wav -t s32 -L -",
        bits, channels));
    ASSERT_EQ(samples.output.size(), 4000 * channels);
    std::vector<double> expected;
    for (std::size_t at = 0; at < samples.output.size(); at += 4) {
      std::int32_t sample = 0;
      samples.output.copy(reinterpret_cast<char*>(&sample), 4, at);
      expected.push_back((sample >> (32 - bits)) + (bits == 8 ? 128 : 0));
    }

    const std::string w = fmt::format("Sound_of_a_long_name_{}", bits);
    Open(test::ReadFile("s.wav"), "file.skip = 3; file.byteorder = 2");
    Run(fmt::format("newsheet {0} T Data; file.wav({0})", w));
    EXPECT_EQ(Column(w + "_Data"), expected);
    EXPECT_EQ(Column(w + "_T").size(), 1000);
    EXPECT_EQ(Column(w + "_T").front(), 0.000125);
    EXPECT_EQ(Column(w + "_T").back(), 0.125);
    if (channels == 1) continue;
    EXPECT_EQ(Column(w + "_Left").at(999), expected[1998]);
    EXPECT_EQ(Column(w + "_Right").at(999), expected[1999]);
  }
}

TEST_F(Import, JudgesTheHeaderOfASound) {
  const struct {
    std::string content;
    int error;
    std::size_t rows;
  } kCases[] = {
      {Wave(8000, 6, 2), -1, 3},
      {Wave(8000, 6, 0, "fact........data"), -1, 3},
      {Wave(8000, 6, 6), 41, 0},
      {Wave(8000, 6, 0, "LIST"), 41, 0},
      {Wave(0, 6), 41, 0},
      {"X" + Wave(8000, 6).substr(1), 41, 0},
      {Wave(8000, 0xFFFFFFFF), 4, 3},
      {Wave(8000, 6).substr(0, 30), 4, 0},
  };
  Run("newsheet W T Data; newsheet V A B");
  for (const auto& [content, error, rows] : kCases) {
    SetColumn("W_Data", {});
    Open(content);
    EXPECT_EQ(FailureOf("file.wav(W)"), error) << content;
    EXPECT_EQ(Column("W_Data").size(), rows) << content;
  }
  Open(Wave(8000, 6));
  EXPECT_EQ(FailureOf("file.wav(V)"), 6);
}

TEST_F(Import, ReadsMathematicaLists) {
  Open("{1, 2.5,\r\n 3*^-2, Pi}", "newsheet S A; file.mathematica(S)");
  EXPECT_THAT(Texts("S_A"), ElementsAre("1", "2.5", "0.03", "Pi"));
  Open("{{1, 2}, {3, 4, 5}}\n", "newsheet T A; file.mathematica(T)");
  EXPECT_THAT(Column("T_A"), ElementsAre(1, 2));
  EXPECT_THAT(Column("T_B"), ElementsAre(3, 4, 5));
  EXPECT_EQ(FailureOf("file.rewind(); file.mathematica(None)"), 39);
  Open("{{{1}}}");
  EXPECT_EQ(FailureOf("file.mathematica(S)"), 41);
}

// The extended number 2^power, and its flag.
std::string Cell(int power, char flag = 17) {
  return Padded(Pack(1ULL << 63, static_cast<Short>(16383 + power)), 15) + flag;
}

std::string WindowsColumn(int index, const std::string& cells, int claimed = 0) {
  return Padded("\x01", 20) + Pack(index, 0, claimed + static_cast<int>(cells.size())) + cells;
}

std::string WindowsTitle(Short index, const std::string& title) {
  return Padded("\x02", 24) + Padded(title, 24) + Padded(Pack(index), 8);
}

std::string WindowsHead(Short lastIndex) {
  return Padded(Padded("", 16) + "JSDataWorksheet", 44) + Pack(lastIndex, Short{0});
}

TEST_F(Import, ReadsEachVariantOfAWindowsWorksheet) {
  const std::string records = WindowsColumn(0, Cell(0) + Cell(1, 0) + Cell(2)) +
                              WindowsColumn(1, Cell(-1)) + WindowsTitle(1, "Volts");
  const std::string heads[] = {
      WindowsHead(1),
      Padded(Padded(Padded("", 32) + "JSDataWorksheet", 50) + Pack(100), 144) + Pack(1),
      Padded(Padded("", 80) + Pack(200), 244) + Pack(1),
  };
  for (const std::string& head : heads) {
    const std::string s = fmt::format("S{}", head.size());
    Open(head + records, fmt::format("newsheet {0} A; file.skip = 2; file.sigmawin({0})", s));
    EXPECT_THAT(Column(s + "_A"), ElementsAre(1, kMissingValue, 4));
    EXPECT_THAT(Column(s + "_B"), ElementsAre(0.5));
    EXPECT_EQ(Data(s + "_B").label, "Volts");
    EXPECT_EQ(Run("type %Z $(file.error) $(file.new) $(file.skip) $(file.listsep)"),
              "Volts 0 0 2 44\n");
  }
}

TEST_F(Import, BelievesAWindowsWorksheetNoFurtherThanItsSize) {
  SetColumn("S_A", {9, 9, 9, 9});
  Open(WindowsHead(0) + WindowsColumn(0, Cell(0) + "cut", 29), "file.sigmawin(S)");
  EXPECT_THAT(Column("S_A"), ElementsAre(1, kMissingValue, kMissingValue, 9));
  Open(WindowsHead(0) + WindowsColumn(0, Cell(0), 2'000'000'000), "file.sigmawin(S)");
  EXPECT_LT(Column("S_A").size(), 100);
  Open(WindowsHead(2) + WindowsColumn(0, Cell(0)) + WindowsTitle(0, "Amps"),
       "newsheet T A; file.sigmawin(T)");
  EXPECT_EQ(Data("T_A").label, "Amps");
  Open(WindowsHead(30'000));
  EXPECT_EQ(FailureOf("file.sigmawin(S)"), 41);
  Open(WindowsHead(0) + WindowsColumn(1, Cell(0)));
  EXPECT_EQ(FailureOf("file.sigmawin(S)"), 20);
}

std::string DosColumn(int size, int index, Short count, const std::string& values) {
  return Padded(Pack(size, index), 18) + Pack(count) + values;
}

TEST_F(Import, ReadsADosWorksheetAndAlwaysMovesOn) {
  const std::string head = Padded(Padded(Padded("\x1Ahi\x1A", 10) + Pack(30), 32) + "\x1A", 161);
  const std::string first = DosColumn(30, 2, 2, Pack(1.5, -2.5));
  Open(head + first + DosColumn(25, 0, 1, Pack(7.0) + "pad") + Pack(0),
       "newsheet S A; file.sigmados(S)");
  EXPECT_THAT(Column("S_A"), ElementsAre(7));
  EXPECT_THAT(Column("S_C"), ElementsAre(1.5, -2.5));

  const std::pair<std::string, int> kDamaged[] = {
      {first, 4},
      {DosColumn(-6, 0, 1, Pack(1.0)), 41},
      {DosColumn(22, 2'000'000'000, 1, Pack(1.0)), 41},
      {DosColumn(22, 0, 30'000, Pack(1.0)), 4},
  };
  for (const auto& [records, error] : kDamaged) {
    Open(head + records, "file.signed = 1");
    EXPECT_EQ(FailureOf("file.sigmados(S)"), error);
  }
}

}  // namespace
}  // namespace kavolt::file
