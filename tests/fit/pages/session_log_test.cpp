#include "fit/pages/session_log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kavolt::fit {
namespace {

// The log's limits as the fitter gives them: a log of 3,584 characters or more loses its head, at
// least 512 characters and four line feeds.
constexpr std::size_t kLongLog = 3584;
constexpr std::size_t kDroppedAtLeast = 512;
constexpr long kDroppedFeeds = 4;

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
      {"just long enough", Lines(56, 62), kDroppedFeeds},  // 3,584 characters
      {"beyond 4,096 characters", Lines(300, 40), kDroppedFeeds},
      {"long lines, fewer than four past 512", Lines(3, 1500), 1},
      {"one long line after short ones", Lines(2, 10) + std::string(4000, 'z') + "\r\n", 2, false},
      {"no line feed at all", std::string(5000, 'x'), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.log.size(), kLongLog);
    const std::string trimmed = TrimSessionLog(c.log);
    ASSERT_LT(trimmed.size(), c.log.size());
    EXPECT_GE(trimmed.size(), kDroppedAtLeast);
    EXPECT_TRUE(c.log.ends_with(trimmed));
    const std::size_t dropped = c.log.size() - trimmed.size();
    EXPECT_GE(dropped, kDroppedAtLeast);
    const auto feeds = std::count(c.log.begin(), c.log.begin() + dropped, '\n');
    EXPECT_GE(feeds, c.droppedFeeds);
    if (c.wholeLines) {
      EXPECT_EQ(c.log[dropped - 1], '\n');
    }
  }
  const std::string shortLog = Lines(10, 20);
  EXPECT_EQ(TrimSessionLog(shortLog), shortLog);
  const std::string almost(kLongLog - 1, 'y');
  EXPECT_EQ(TrimSessionLog(almost), almost);
}

// The head goes up to and including the first place past 512 by which four line feeds were seen.
TEST(SessionLog, TheHeadEndsAtTheFourthLineFeedPast512) {
  const std::string heads[] = {
      "a\r\nb\r\nc\r\n" + std::string(503, 'd') + "\r\n",  // the fourth feed is the first past 512
      "a\r\n" + std::string(600, 'b') + "\r\nc\r\nd\r\n",  // past 512, the fourth comes later
  };
  const std::string rest = Lines(60, 60);
  for (const std::string& head : heads) EXPECT_EQ(TrimSessionLog(head + rest), rest);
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

TEST(SessionLog, AFreshLogSaysHowToStopAndAStoppedRunSaysSo) {
  const std::string lm(24, '-');
  EXPECT_EQ(
      std::string(kSessionLogStart) + RunBlock({SessionRun::Iterations, 1, "7", 28030, 0, 0, 0}),
      "Press 'Esc' key to stop fitting iterations\r\n(1)" + lm + "Levenberg-Marquardt" + lm +
          "\r\nStopped as requested.\r\nChi-sqr is not reduced.\r\nReduced Chi-sqr = "
          "7\r\nTotal 0 rounds in this session\r\n");
}

}  // namespace
}  // namespace kavolt::fit
