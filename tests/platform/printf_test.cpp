#include "platform/printf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace kavolt::platform {
namespace {

std::string CLibrary(const char* format, auto... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

std::optional<std::string> Strictly(std::string_view format,
                                    std::initializer_list<PrintfArgument> arguments) {
  return FormatPrintf(format, std::span(arguments.begin(), arguments.size()), PrintfMismatch::Fail);
}

// The C library is the reference for every conversion that both know.
TEST(Printf, FormatsAsTheCLibrary) {
  for (const char* format :
       {"%d", "%+5i", "%-6d|", "%05d", "%x", "%#X", "%#o", "%u", "%hd", "%hhu", "%.3d", "% d"}) {
    for (const std::int32_t value : {0, 7, -42, 70000, std::numeric_limits<std::int32_t>::min()}) {
      EXPECT_EQ(Strictly(format, {value}), CLibrary(format, value)) << format << ' ' << value;
    }
  }
  for (const char* format :
       {"%f", "%.0f", "%10.4f", "%-12.3e|", "%E", "%g", "%#g", "%.17g", "%+G", "%a", "%F"}) {
    for (const double value : {0.0, -0.0, 2.0 / 3, 1e-5, 123456789.125, 1e300, 5e-324,
                               std::numeric_limits<double>::infinity()}) {
      EXPECT_EQ(Strictly(format, {value}), CLibrary(format, value)) << format << ' ' << value;
    }
  }
  EXPECT_EQ(Strictly("%x %u", {std::int64_t{-1}, std::int64_t{-1}}),
            CLibrary("%llx %llu", -1LL, -1LL));
  EXPECT_EQ(Strictly("[%8.3s|%-4s|%c%%]", {"abcdef", "z", 'q'}), "[     abc|z   |q%]");
  EXPECT_EQ(Strictly("%*d|%-*.*f|%.*d", {5, 1, 8, 2, 3.14159, -1, 7}),
            CLibrary("%*d|%-*.*f|%.*d", 5, 1, 8, 2, 3.14159, -1, 7));
  EXPECT_EQ(Strictly("%ld %zu %Lf", {3, 4, 0.5}), "3 4 0.500000");
}

// With Fail nothing is given for a format that a conversion does not fit; with Keep, as messages
// have it, that conversion is written as it stands and its argument goes to the next.
TEST(Printf, AConversionWithoutItsArgumentFailsOrStaysAsItStands) {
  const struct {
    std::string_view format;
    std::vector<PrintfArgument> arguments;
    std::string_view kept;
  } cases[] = {
      {"%d", {"x"}, "%d"},
      {"%s and %d", {5}, "%s and 5"},
      {"%f", {5}, "%f"},
      {"%d %d", {5}, "5 %d"},
      {"%n", {5}, "%n"},
      {"%q", {5}, "%q"},
      {"%99999999d", {5}, "%99999999d"},
      {"%*d", {"x", 5}, "%*d"},
      {"%hhhd", {5}, "%hhhd"},
      {"%", {5}, "%"},
      {"%5", {}, "%5"},
      {"%d", {std::monostate()}, "%d"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(FormatPrintf(each.format, each.arguments, PrintfMismatch::Fail), std::nullopt)
        << each.format;
    EXPECT_EQ(FormatPrintf(each.format, each.arguments, PrintfMismatch::Keep), each.kept)
        << each.format;
  }
  EXPECT_EQ(FormatPrintf("%s|%s", std::vector<PrintfArgument>{"%s%d", "b"}, PrintfMismatch::Fail),
            "%s%d|b");
  const std::vector<PrintfArgument> wide{"x", 900000, 1};
  EXPECT_EQ(FormatPrintf("%s%*d", wide, PrintfMismatch::Fail, 1000), std::nullopt);
  EXPECT_EQ(FormatPrintf("%s%*d", wide, PrintfMismatch::Fail, 1000000).value_or("").size(),
            900001u);
}

}  // namespace
}  // namespace kavolt::platform
