#include <cmath>
#include <limits>

#include "objects/file/file_test.h"

namespace kavolt::file {
namespace {

using namespace std::string_literals;
using BinaryFile = FileTest;
using Limits = std::numeric_limits<double>;

TEST_F(BinaryFile, ReadsAndWritesEachFormOfScalar) {
  const struct {
    const char* settings;
    const char* type;
    double value;
    std::string bytes;
  } kCases[] = {
      {"", "", 200, "\xC8"},
      {"file.signed = 1", "", -56, "\xC8"},
      {"file.nbytes = 2", "", 65535, "\xFF\xFF"},
      {"file.nbytes = 2; file.byteorder = 1; file.new = 1", "", 258, "\x01\x02"},
      {"file.nbytes = 3", "", 8388608, "\0\0\x80"s},
      {"file.nbytes = 3; file.signed = 1; file.byteorder = 2", "", -8388608, "\x80\0\0"s},
      {"file.nbytes = 4; file.byteorder = 1", "", 0xF4030201, "\x01\x02\x03\xF4"},
      {"file.nbytes = 4; file.signed = 1", "", -2, Pack(-2)},
      {"", "f", 1.5, Pack(1.5F)},
      {"", "d", -0.1, Pack(-0.1)},
      {"file.byteorder = 2", "d", 1, "\x3F\xF0\0\0\0\0\0\0"s},
  };
  for (const auto& [settings, type, value, bytes] : kCases) {
    SCOPED_TRACE(value);
    Open("", settings);
    EXPECT_EQ(Number(fmt::format("file.{}write({})", type, value)), bytes.size());
    EXPECT_EQ(test::ReadFile("in"), bytes);
    EXPECT_EQ(Number(fmt::format("file.rewind() + file.{}read() + file.error", type)), value);
  }
}

TEST_F(BinaryFile, KeepsTheOldOrderOfShortsAndWarnsOfOverflow) {
  Open("", "file.byteorder = 2; file.write(258,2); file.signed = 1");
  EXPECT_EQ(Run("file.write(8388608,3); type $(file.error)"), "34\n");
  EXPECT_EQ(test::ReadFile("in"), "\x02\x01\x80\0\0"s);
}

TEST_F(BinaryFile, AgreesWithTheProcessorOnExtendedNumbers) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "it has no such numbers";
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      1,
                                      -M_PI,
                                      Limits::max(),
                                      Limits::min(),
                                      3e-310,
                                      Limits::denorm_min(),
                                      -Limits::infinity(),
                                      Limits::quiet_NaN()};
  std::string expected;
  for (double value : values) expected += Extended(value);
  SetColumn("S_A", values);
  Open("", "file.nbytes = 10; file.awrite(S_A,1,10,1); file.rewind(); newsheet T A");
  EXPECT_EQ(test::ReadFile("in"), expected);
  Run("file.aread(T_A,1,10,1)");
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(Pack(Column("T_A")[i]), Pack(values[i]));

  Open(Extended(2 - 0x1p-60L) + Extended(1e4000L) + Extended(0x1p1024L) + Extended(1e-400L));
  EXPECT_EQ(Number("file.ldread()"), std::nextafter(2, 0));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run("type $(file.ldread()) $(file.error)"), "-- 34\n");
}

TEST_F(BinaryFile, PacksDecimalsInTenBytesWhateverTheWidth) {
  SetColumn("S_A", {-1234567.9, 90});
  Open("", "file.awrite(S_A,1,2,2); file.rewind(); file.aread(S_A,3,4,2)");
  EXPECT_EQ(test::ReadFile("in"), "\x67\x45\x23\x01\0\0\0\0\0\x80\x90\0\0\0\0\0\0\0\0\0"s);
  EXPECT_THAT(Column("S_A"), ElementsAre(-1234567.9, 90, -1234567, 90));
  Open("\x1A\0\0\0\0\0\0\0\0\0"s);
  EXPECT_EQ(FailureOf("file.aread(S_A,1,1,2)"), 32);
}

TEST_F(BinaryFile, MovesLongArraysWithGaps) {
  std::vector<double> values(50'000);
  std::string expected;
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = static_cast<double>(i) - 25'000;
    expected += (i > 0 ? "\0\0\0"s : "") + Pack(static_cast<std::int16_t>(values[i]));
  }
  SetColumn("S_A", values);
  Open("", "file.nbytes = 2; file.skip = 3; file.signed = 1; newsheet T A");
  EXPECT_EQ(Number("file.awrite(S_A,1,50000,0)"), 50'000);
  EXPECT_TRUE(test::ReadFile("in") == expected);
  EXPECT_EQ(Run("file.rewind(); type $(file.aread(T_A,1,50000,0)) $(file.getpos()) $(file.error)"),
            "50000 249997 0\n");
  EXPECT_EQ(Column("T_A"), values);
}

TEST_F(BinaryFile, StoresOnlyTheValuesThatAShortFileHolds) {
  SetColumn("S_A", {9, 9, 9, 9});
  Open("\x01\0\x02\0\x03"s, "file.nbytes = 2");
  EXPECT_EQ(Run("type $(file.aread(S_A,2,2e9,0)) $(file.error) $(file.getpos())"), "2 33 5\n");
  EXPECT_THAT(Column("S_A"), ElementsAre(9, 1, 2, 9));
}

TEST_F(BinaryFile, AppendsARowAfterTheLongestColumn) {
  SetColumn("S_A", {7});
  Open(Pack(1.F, 2.F, 3.F, 4.F, 5.F), "file.nbytes = 4");
  EXPECT_EQ(Number("file.readrowbin(S,3,1) + file.readrowbin(S,2,1)"), 5);
  EXPECT_THAT(Column("S_A"), ElementsAre(7, 1, 4));
  EXPECT_THAT(Column("S_C"), ElementsAre(kMissingValue, 3));
}

TEST_F(BinaryFile, ReadsRecordsAndWritesThemBack) {
  const std::string records = Pack(1, -2, 0LL, 0.5, 3, -4, 0LL, 1e300, 5, -6, 0LL, -0.25);
  Open(records, "newsheet S A");
  EXPECT_EQ(Run("type $(file.readrecord(S,3,-LONG2|8|DOUBLE)) $(file.getpos())"), "3 72\n");
  EXPECT_THAT(Column("S_B"), ElementsAre(-2, -4, -6));
  EXPECT_THAT(Column("S_C"), ElementsAre(0.5, 1e300, -0.25));
  Open("");
  EXPECT_EQ(Number("file.writerecord(S,3,\"-long 2 | skip 8 | d\")"), 0);
  EXPECT_EQ(test::ReadFile("in"), records);
}

TEST_F(BinaryFile, KnowsTheTypeWordsByTheirFirstLetters) {
  const std::pair<const char*, int> kSizeOfTwo[] = {
      {"BY", 2},     {"SH3", 12}, {"-T", 6},   {"LONGDOUBLE", 8}, {"F", 8},
      {"LD|BC", 40}, {"12", 12},  {"SKIP", 1}, {"D|SKIP5", 21},
  };
  Open(std::string(100, '\0'), "newsheet S");
  for (const auto& [text, size] : kSizeOfTwo) {
    Run(fmt::format("file.rewind(); file.readrecord(S,2,{})", text));
    EXPECT_EQ(Number("file.getpos()"), size) << text;
  }
  const std::pair<const char*, int> kErrors[] = {
      {"BYTE0", 17}, {"0", 17},           {"D999999999", 17}, {"BY99999999999", 17},
      {"BYTE|", 16}, {"|BYTE", 16},       {"QWORD", 16},      {"BY2X", 16},
      {"-", 16},     {"BY999999999", 33},
  };
  for (const auto& [text, error] : kErrors) {
    EXPECT_EQ(FailureOf(fmt::format("file.readrecord(S,1,{})", text)), error) << text;
  }
}

}  // namespace
}  // namespace kavolt::file
