#include <cmath>
#include <cstdio>

#include "support/manual_page.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

class StatManual : public test::SessionTest {};

// The manual's first example, on a column of its own, prints the textbook's mean, standard
// deviation, slope and the slope's usual standard error.
TEST_F(StatManual, TheExamplePrintsWhatTheTextbookGives) {
  const double y[] = {2.1, 3.9, 6.2, 7.8, 10.1, 12.2};
  Run("newsheet S A B");
  for (int i = 0; i < 6; ++i) {
    Run("S_A[" + std::to_string(i + 1) + "] = " + std::to_string(i + 1) + "; S_B[" +
        std::to_string(i + 1) + "] = " + std::to_string(y[i]));
  }
  const std::string printed = Run(test::FirstCodeBlock(KAVOLT_STAT_MANUAL));
  double mean, sd, slope, slopeError;
  ASSERT_EQ(std::sscanf(printed.c_str(), "mean %lf, standard deviation %lf\nslope %lf +- %lf",
                        &mean, &sd, &slope, &slopeError),
            4)
      << printed;
  double my = 0;
  for (double v : y) my += v / 6;
  double ssy = 0, sxy = 0, sxx = 0;
  for (int i = 0; i < 6; ++i) {
    ssy += (y[i] - my) * (y[i] - my);
    sxy += (i + 1 - 3.5) * (y[i] - my);
    sxx += (i + 1 - 3.5) * (i + 1 - 3.5);
  }
  const double b = sxy / sxx;
  double sse = 0;
  for (int i = 0; i < 6; ++i) sse += std::pow(y[i] - my - b * (i + 1 - 3.5), 2);
  EXPECT_NEAR(mean, my, 1e-12);
  EXPECT_NEAR(sd, std::sqrt(ssy / 5), 1e-12);
  EXPECT_NEAR(slope, b, 1e-12);
  EXPECT_NEAR(slopeError, std::sqrt(sse / 4 / sxx), 1e-12);
}

}  // namespace
}  // namespace kavolt
