#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace kavolt::platform {
namespace {

TEST(ParseInteger, TakesOnlyAWholeIntegerThatFits) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-17", -17},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},  // one past the limit
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"12ab", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInteger<std::int32_t>(c.text), c.value) << c.text;
}

TEST(ParseInteger, ReadsOtherBasesAndUnsignedTypes) {
  EXPECT_EQ(ParseInteger<std::uint32_t>("ff", 16), 255u);
  EXPECT_EQ(ParseInteger<std::uint32_t>("-1"), std::nullopt);
  EXPECT_EQ(ParseInteger<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(ParseInteger<int>("777", 8), 511);
}

}  // namespace
}  // namespace kavolt::platform
