#include "core/ui/fitted_number.h"

#include <gtest/gtest.h>

namespace kavolt::core::ui {
namespace {

// A cell of `room` characters, each as wide as the next.
std::string Shown(double value, const std::string& whole, std::size_t room) {
  return FittedNumber(value, whole, [room](std::string_view text) { return text.size() <= room; });
}

// The numbers round as a spreadsheet's do, to the digits that fit, and keep their exponent; no
// text is cut in the middle, and a cell too narrow for any digit says so with marks.
TEST(FittedNumber, RoundsToTheDigitsThatFit) {
  const struct {
    double value;
    const char* whole;
    std::size_t room;
    const char* shown;
  } cases[] = {
      {17.799999999999997, "17.799999999999997", 18, "17.799999999999997"},
      {17.799999999999997, "17.799999999999997", 8, "17.8"},
      {1.0 / 3, "0.3333333333333333", 8, "0.333333"},
      {2.0 / 3, "0.6666666666666666", 5, "0.667"},
      {-2.0 / 3, "-0.6666666666666666", 5, "-0.67"},
      {123456789.0, "123456789", 8, "1.23e+08"},
      {6.02214076e23, "6.02214076e+23", 8, "6.02e+23"},
      {1e-300, "1e-300", 5, "###"},
      {1e-300, "1e-300", 2, "##"},
      {99999.99, "99999.99", 5, "1e+05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(c.value, c.whole, c.room), c.shown) << c.whole << " in " << c.room;
  }
}

}  // namespace
}  // namespace kavolt::core::ui
