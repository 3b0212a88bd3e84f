#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "abi/missing.h"
#include "coreutil/distributions.h"
#include "coreutil/number_text.h"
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

}  // namespace
}  // namespace kavolt::coreutil
