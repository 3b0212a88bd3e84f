#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "abi/missing.h"
#include "coreutil/distributions.h"
#include "coreutil/elimination.h"
#include "coreutil/host_link.h"
#include "coreutil/number_text.h"
#include "coreutil/progress.h"
#include "coreutil/tokens.h"

namespace kavolt::coreutil {
namespace {

using testing::ElementsAre;

TEST(NumberText, ReadsBackExactly) {
  for (double value : {0.1, -1e-300, 5e-324, 1.7976931348623157e308, 1.0 / 3}) {
    EXPECT_EQ(std::strtod(FormatNumber(value).c_str(), nullptr), value);
  }
  EXPECT_EQ(FormatNumber(1e6), "1000000");
  EXPECT_EQ(FormatNumber(2.0 / 3, "*3"), "0.667");
  EXPECT_EQ(FormatNumber(kMissingValue), "--");
}

// Every finite double, whatever its bits, comes back from its shortest text and from our reader.
TEST(NumberText, AnyDoubleReadsBackExactly) {
  std::mt19937_64 bits(20261228);
  for (int i = 0; i < 100'000; ++i) {
    const double value = std::bit_cast<double>(bits());
    if (!std::isfinite(value) || value == kMissingValue) continue;
    const std::string text = FormatNumber(value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    ASSERT_EQ(ParseNumber(text), value) << text;
  }
}

TEST(NumberText, ParsesLikeStrtodButOnlyDecimals) {
  for (const char* text : {" +1.5 ", "-.5e3", "1e999", "-1e-999", "4e-324", "7."}) {
    EXPECT_EQ(ParseNumber(text), std::strtod(text, nullptr)) << text;
  }
  for (const char* text : {"", "--", "+-1", ".", "1x", "inf", "nan", "0x10", "1 2"}) {
    EXPECT_EQ(ParseNumber(text), std::nullopt) << text;
  }
  EXPECT_EQ(LeadingInteger(" -12e3"), -12);
}

// Only a text that reads as a number past the largest double is refused for its size; the
// smallest and largest doubles, underflow to zero and words are not.
TEST(NumberText, SaysWhenATypedNumberIsBeyondTheRangeOfDoubles) {
  for (const char* text : {"1e309", " -1e999 ", "1e400", "2e308"}) {
    const auto reason = BeyondDoubles(text);
    ASSERT_TRUE(reason.has_value()) << text;
    EXPECT_TRUE(reason->ends_with("\" is beyond the range of doubles (at most about 1.8e308)."))
        << *reason;
  }
  EXPECT_EQ(BeyondDoubles("1e400"),
            "\"1e400\" is beyond the range of doubles (at most about 1.8e308).");
  for (const char* text : {"1.7976931348623157e308", "1e-400", "4e-324", "inf", "abc", ""}) {
    EXPECT_EQ(BeyondDoubles(text), std::nullopt) << text;
  }
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Short decimals are read the quick way where a double can be exact, the long way beyond; the two
// meet at 2^53, 19 digits and ten to the 22nd, and must agree with strtod to the bit on both sides.
TEST(NumberText, ReadsDecimalsAtTheEdgesOfTheQuickWayAsStrtodDoes) {
  for (const char* text : {"9007199254740992",
                           "9007199254740993",
                           "9007199254740995",
                           "0.9007199254740993",
                           "1234567890123456789",
                           "12345678901234567891",
                           "0.0000000000000000000000012345",
                           "1e22",
                           "1e23",
                           "3e-22",
                           "3e-23",
                           "9007199254740991e22",
                           "9007199254740991e-22",
                           "-0",
                           "-0.000",
                           "0e99999",
                           "000000000000000000000000001.5",
                           "1.00000000000000000000000",
                           "5.",
                           ".5",
                           "-.5E+3",
                           "1E0022",
                           "1E00022",
                           "0.1",
                           "-123.456789012",
                           "2.2250738585072014e-308",
                           "4.9e-324",
                           "1.7976931348623157E308",
                           "1.7976931348623159e308"}) {
    std::string_view rest = text;
    const std::optional<double> value = TakeNumber(rest);
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(Bits(*value), Bits(std::strtod(text, nullptr))) << text;
    EXPECT_TRUE(rest.empty()) << text;
  }
}

TEST(NumberText, ReadsRandomShortDecimalsAsStrtodDoes) {
  std::mt19937_64 random(20261230);
  for (int i = 0; i < 200'000; ++i) {
    const std::string digits = std::to_string(random() >> (random() % 64));
    const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
    std::string text =
        (random() % 2 != 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    std::string_view rest = text;
    const std::optional<double> value = TakeNumber(rest);
    ASSERT_TRUE(value) << text;
    ASSERT_EQ(Bits(*value), Bits(std::strtod(text.c_str(), nullptr))) << text;
  }
}

// A number ends where strtod's does; an exponent without digits is no part of it.
TEST(NumberText, TakesANumberUpToWhereStrtodStops) {
  for (const char* text : {"1.5e", "2E-", "3e+x", "4.5.6", "7-8", "9E5E5", "12,5"}) {
    std::string_view rest = text;
    char* end = nullptr;
    const double expected = std::strtod(text, &end);
    EXPECT_EQ(TakeNumber(rest), expected) << text;
    EXPECT_EQ(rest, end) << text;
  }
}

// A host that knows no runs of cells: it keeps what is written a row at a time, and refuses row 8.
struct RowByRowHost {
  static abi::Word Answer(abi::Word, std::int32_t request, abi::Word, abi::Word data) {
    if (request != static_cast<std::int32_t>(abi::Request::WriteNumber)) {
      return abi::kUnknownRequest;
    }
    const auto& cell = *abi::FromWord<const abi::CellValue*>(data);
    if (cell.row == 8) return abi::kRefused;
    written.emplace_back(cell.row, cell.value);
    return abi::kDone;
  }
  static inline std::vector<std::pair<int, double>> written;
};

TEST(HostLink, WritesARunARowAtATimeWhereTheHostKnowsNoRuns) {
  const HostLink host(0, &RowByRowHost::Answer);
  const double values[] = {1.5, 2.5, 3.5};
  EXPECT_TRUE(host.WriteNumbers("S_B", 4, values));
  EXPECT_FALSE(host.WriteNumbers("S_B", 7, values));
  EXPECT_THAT(RowByRowHost::written,
              ElementsAre(std::pair(4, 1.5), std::pair(5, 2.5), std::pair(6, 3.5),
                          std::pair(7, 1.5), std::pair(9, 3.5)));
  EXPECT_FALSE(HostLink().WriteNumbers("S_B", 0, values));
}

TEST(Tokens, RespectQuotesAndBrackets) {
  EXPECT_EQ(PrepareArguments(R"(a b, "c d" e)"), R"(AB,"c d"E)");
  EXPECT_THAT(SplitArguments(R"(f(1,2),"a,b",,v[1,2],)"),
              ElementsAre("f(1,2)", "\"a,b\"", "", "v[1,2]", ""));
  EXPECT_THAT(SplitWords(" one \"two words\" three \r\n"),
              ElementsAre("one", "two words", "three"));
  std::string_view line = "  first\t \r";
  EXPECT_EQ(TakeWord(line), "first");
  EXPECT_EQ(line, "");
}

TEST(Distributions, MatchClosedFormsAndAreMissingOutsideTheirDomain) {
  EXPECT_NEAR(StudentQuantile(0.975, 1), std::tan(std::numbers::pi * 0.475), 1e-12);
  EXPECT_NEAR(FisherQuantile(0.9, 2, 2), 9, 1e-12);
  EXPECT_NEAR(IncompleteBeta(0.5, 3, 1), 0.125, 1e-15);
  for (double value : {StudentQuantile(1, 5), StudentQuantile(0.5, 0), FisherQuantile(2, 1, 1),
                       IncompleteBeta(kMissingValue, 1, 1), IncompleteBeta(NAN, 1, 1)}) {
    EXPECT_EQ(value, kMissingValue);
  }
}

template <class T>
DenseMatrix<T> MatrixOf(std::initializer_list<std::initializer_list<double>> rows) {
  DenseMatrix<T> matrix(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
  int i = 0;
  for (const auto& row : rows) {
    int j = 0;
    for (double cell : row) matrix(i, j++) = cell;
    ++i;
  }
  return matrix;
}

// The inverse of the Hilbert matrix of order 4 has these integers.
TEST(Elimination, BothInvertAHilbertMatrix) {
  const auto hilbert = [](auto matrix) {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) matrix(i, j) = 1.0L / (i + j + 1);
    }
    return matrix;
  };
  const auto expected = MatrixOf<double>({{16, -120, 240, -140},
                                          {-120, 1200, -2700, 1680},
                                          {240, -2700, 6480, -4200},
                                          {-140, 1680, -4200, 2800}});
  const auto full = InvertByFullPivoting(hilbert(DenseMatrix<double>(4, 4)));
  const auto definite = InvertPositiveDefinite(hilbert(DenseMatrix<long double>(4, 4)));
  ASSERT_TRUE(full && definite);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR((*full)(i, j), expected(i, j), 1e-9 * std::abs(expected(i, j)));
      EXPECT_NEAR(static_cast<double>((*definite)(i, j)), expected(i, j),
                  1e-12 * std::abs(expected(i, j)));
    }
  }
  const auto x =
      SolveByFullPivoting(hilbert(DenseMatrix<double>(4, 4)), std::vector{1.0, 0.0, 0.0, 0.0});
  ASSERT_TRUE(x);
  EXPECT_NEAR((*x)[3], -140, 1e-9);
}

// Full pivoting exchanges rows as it must; the other is only for X'X, and refuses the rest.
TEST(Elimination, EachRefusesWhatItCannotInvert) {
  const auto exchange = MatrixOf<double>({{0, 1}, {1, 0}});
  ASSERT_TRUE(InvertByFullPivoting(exchange));
  EXPECT_EQ((*InvertByFullPivoting(exchange))(0, 1), 1);
  EXPECT_FALSE(InvertPositiveDefinite(MatrixOf<long double>({{0, 1}, {1, 0}})));
  EXPECT_FALSE(InvertByFullPivoting(MatrixOf<double>({{1, 2}, {2, 4}})));
  EXPECT_FALSE(InvertPositiveDefinite(MatrixOf<long double>({{1, 2}, {2, 4}})));
  // Columns of X that differ by less than the rounding of the sums count as dependent.
  auto nearly = MatrixOf<long double>({{1, 1}, {1, 1}});
  nearly(1, 1) += 1e-17L;
  EXPECT_FALSE(InvertPositiveDefinite(nearly));
  nearly(1, 1) += 1e-14L;
  EXPECT_TRUE(InvertPositiveDefinite(nearly));
  EXPECT_TRUE(InvertByFullPivoting(MatrixOf<double>({{1, 1}, {1, 1 + 1e-15}})));
}

// A window's pump takes its turn at the stop check it asked for first and then at every so many;
// a pump set within another's run ends with its own, and the other goes on with its count.
std::vector<int> turns;
int checks = 0;
void Outer() { turns.push_back(checks); }
void Inner() { turns.push_back(-checks); }

TEST(StopCheck, APumpTakesItsTurnsAtTheChecksItAskedFor) {
  const auto check = [](int count) {
    for (int i = 0; i < count; ++i) {
      ++checks;
      EXPECT_FALSE(IsStopRequested());
    }
  };
  SetStopCheckPump({.take = Outer, .every = 3, .first = 2});
  check(6);
  const StopCheckPump outer = SetStopCheckPump({.take = Inner, .every = 2});
  check(4);
  SetStopCheckPump(outer);
  check(4);
  SetStopCheckPump({});
  check(5);
  EXPECT_THAT(turns, ElementsAre(2, 5, -7, -9, 12));
}

}  // namespace
}  // namespace kavolt::coreutil
