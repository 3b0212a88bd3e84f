#include "fit/pages/session_log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kavolt::fit {
namespace {

std::string Lines(int count, std::size_t width) {
  std::string log;
  for (int i = 0; i < count; ++i)
    log += std::string(width, static_cast<char>('a' + i % 26)) + "\r\n";
  return log;
}

TEST(SessionLog, ALongLogLosesWholeLinesFromItsStartAndKeepsItsEnd) {
  struct Case {
    const char* what;
    std::string log;
    long droppedFeeds;  // at least
    bool wholeLines = true;
  };
  const Case cases[] = {
      {"just long enough", Lines(56, 62), kTrimmedLines},  // 3,584 characters
      {"beyond 4,096 characters", Lines(300, 40), kTrimmedLines},
      {"long lines, fewer than four past 512", Lines(3, 1500), 1},
      {"one long line after short ones", Lines(2, 10) + std::string(4000, 'z') + "\r\n", 2, false},
      {"no line feed at all", std::string(5000, 'x'), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.log.size(), kLogTrimLength);
    const std::string trimmed = TrimSessionLog(c.log);
    ASSERT_LT(trimmed.size(), c.log.size());
    EXPECT_GE(trimmed.size(), kTrimmedLength);
    EXPECT_TRUE(c.log.ends_with(trimmed));
    const std::size_t dropped = c.log.size() - trimmed.size();
    EXPECT_GE(dropped, kTrimmedLength);
    const auto feeds = std::count(c.log.begin(), c.log.begin() + dropped, '\n');
    EXPECT_GE(feeds, c.droppedFeeds);
    if (c.wholeLines) {
      EXPECT_EQ(c.log[dropped - 1], '\n');
    }
  }
  const std::string shortLog = Lines(10, 20);
  EXPECT_EQ(TrimSessionLog(shortLog), shortLog);
  const std::string almost(kLogTrimLength - 1, 'y');
  EXPECT_EQ(TrimSessionLog(almost), almost);
}

TEST(SessionLog, BlocksSayWhatEachRunAchieved) {
  struct Case {
    RunOutcome outcome;
    std::string block;
  };
  const std::string lm(24, '-');
  const std::string longDash(32, '-');
  const Case cases[] = {
      {{SessionRun::Iterations, 1, "0.002", 0, 5, 5, 0},
       "(1)" + lm + "Levenberg-Marquardt" + lm +
           "\r\nSuccessfully progressed 5 rounds.\r\nReduced Chi-sqr = 0.002\r\n"
           "Total 5 rounds in this session\r\n"},
      {{SessionRun::OneIteration, 2, "0.5", 0, 0, 5, 0},
       "(2)" + lm + "Levenberg-Marquardt" + lm +
           "\r\nChi-sqr is not reduced.\r\nReduced Chi-sqr = 0.5\r\nTotal 5 rounds in this "
           "session\r\n"},
      {{SessionRun::Simplex, 3, "1", 28030, 2, 7, 40},
       "(3)" + longDash + "Simplex" + longDash +
           "\r\nStopped as requested.\r\nEvaluated 40 simplex vertices.\r\nSuccessfully "
           "progressed 2 rounds.\r\nReduced Chi-sqr = 1\r\nTotal 7 rounds in this session\r\n"},
      {{SessionRun::ChiSquare, 4, "3", 0, 0, 7, 0},
       "(4)" + longDash + "Chi-Square" + longDash + "\r\nReduced Chi-sqr = 3\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunBlock(c.outcome), c.block);
}

}  // namespace
}  // namespace kavolt::fit
