#include "fit/pages/session_log.h"

#include <gtest/gtest.h>

namespace kavolt::fit {
namespace {

std::string Lines(int count, std::size_t width) {
  std::string log;
  for (int i = 0; i < count; ++i)
    log += std::string(width, static_cast<char>('a' + i % 26)) + "\r\n";
  return log;
}

// A log of 3,584 characters or more drops its head: scanning from the start, up to and including
// the first position beyond 512 at which four line feeds have been seen. The counts of dropped
// characters below are worked out by hand from that rule.
TEST(SessionLog, ALongLogDropsItsHeadByTheCharacterRule) {
  const std::string longHead = "a\r\n" + std::string(600, 'b') + "\r\nc\r\nd\r\n";
  struct Case {
    const char* what;
    std::string log;
    std::size_t dropped;
  };
  const Case cases[] = {
      // Lines of 62 characters: the fourth feed is at 247, so the cut falls at 513, mid-line.
      {"feeds come before 512", Lines(60, 60), 514},
      {"just long enough", std::string(3580, 'x') + "\n\n\n\n", 3584},
      // Feeds at 2, 604, 607 and 610.
      {"the fourth feed comes past 512", longHead + Lines(60, 60), 611},
      {"the fourth feed is the first past 512",
       "a\r\nb\r\nc\r\n" + std::string(503, 'd') + "\r\n" + Lines(60, 60), 514},
      // All of it is read, so its newest lines stay.
      {"beyond 4,096 characters", Lines(100, 60), 514},
      {"fewer than four feeds", Lines(3, 1500), 4506},
      {"no line feed at all", std::string(5000, 'x'), 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TrimSessionLog(c.log), c.log.substr(c.dropped));
  }
}

TEST(SessionLog, ALogShorterThan3584CharactersStaysWhole) {
  for (const std::string& log : {Lines(10, 20), std::string(3583, 'y'), Lines(57, 60)})
    EXPECT_EQ(TrimSessionLog(log), log) << log.size();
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

TEST(SessionLog, TheBatchButtonsNameTheirCount) {
  EXPECT_EQ(IterationsCaption(50), "50 Iter.");
  EXPECT_EQ(SimplexIterationsCaption(50), "50 Simplex Iter.");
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
