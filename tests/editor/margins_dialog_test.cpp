#include "editor/dialogs/margins_dialog.h"

#include <gtest/gtest.h>

namespace kavolt::editor {
namespace {

TEST(MarginsDialog, MillimetreTextsRoundTripInHundredths) {
  const struct {
    const char* text;
    std::optional<std::int32_t> hundredths;
  } kCases[] = {
      {"10", 1000}, {" 7.5 ", 750}, {"12.25", 1225}, {"0", 0},     {"0.05", 5},
      {"", {}},     {"-1", {}},     {"1.234", {}},   {"1,5", {}},  {"abc", {}},
      {".5", {}},   {"99999", {}},  {"7.-5", {}},    {"7.+5", {}},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(ParseMillimetres(test.text), test.hundredths) << test.text;
    if (test.hundredths) {
      EXPECT_EQ(ParseMillimetres(FormatMillimetres(*test.hundredths)), test.hundredths);
    }
  }
}

}  // namespace
}  // namespace kavolt::editor
