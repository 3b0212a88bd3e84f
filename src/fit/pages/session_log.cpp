#include "fit/pages/session_log.h"

#include <fmt/format.h>

#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {
namespace {

constexpr std::size_t kLongDashes = 32;   // round the chi-square and simplex titles
constexpr std::size_t kShortDashes = 24;  // round Levenberg-Marquardt

// The length of the head that a long log drops: up to and including the first position past
// kTrimmedLength by which kTrimmedLines line feeds have been seen. The cut falls inside a line
// when the feeds came earlier; a log that never has that many feeds goes whole.
std::size_t HeadLength(std::string_view log) {
  int feeds = 0;
  for (std::size_t k = 0; k < log.size(); ++k) {
    if (log[k] == '\n') ++feeds;
    if (k > kTrimmedLength && feeds >= kTrimmedLines) return k + 1;
  }
  return log.size();
}

std::string Heading(const RunOutcome& outcome) {
  const bool long_dashes =
      outcome.run == SessionRun::ChiSquare || outcome.run == SessionRun::Simplex;
  const std::string dashes(long_dashes ? kLongDashes : kShortDashes, '-');
  return fmt::format("({}){}{}{}\r\n", outcome.number, dashes, RunTitle(outcome.run), dashes);
}

std::string Achievement(const RunOutcome& outcome) {
  if (outcome.failure.has_value()) return *outcome.failure + "\r\n";
  const std::string& chi = outcome.reducedChiSquare;
  if (outcome.run == SessionRun::ChiSquare) return ChiSquareLine(chi);
  std::string text;
  if (outcome.result == static_cast<int>(FitError::Stopped)) text += "Stopped as requested.\r\n";
  if (outcome.run == SessionRun::Simplex)
    text += fmt::format("Evaluated {} simplex vertices.\r\n", outcome.simplexVertices);
  text += ProgressLines(outcome.rounds, chi);
  text += fmt::format("Total {} rounds in this session\r\n", outcome.sessionRounds);
  return text;
}

}  // namespace

// The whole log is read, however long: a block longer than the room left would otherwise lose
// its own end.
std::string TrimSessionLog(std::string log) {
  if (log.size() < kLogTrimLength) return log;
  log.erase(0, HeadLength(log));
  return log;
}

std::string RunBlock(const RunOutcome& outcome) { return Heading(outcome) + Achievement(outcome); }

std::string IterationsCaption(int count) { return fmt::format("{} Iter.", count); }

std::string SimplexIterationsCaption(int count) { return fmt::format("{} Simplex Iter.", count); }

std::string_view RunTitle(SessionRun run) {
  switch (run) {
    case SessionRun::ChiSquare:
      return "Chi-Square";
    case SessionRun::Simplex:
      return "Simplex";
    case SessionRun::OneIteration:
    case SessionRun::Iterations:
      break;
  }
  return "Levenberg-Marquardt";
}

std::string ChiSquareLine(std::string_view reducedChiSquare) {
  return fmt::format("Reduced Chi-sqr = {}\r\n", reducedChiSquare);
}

std::string ProgressLines(int rounds, std::string_view reducedChiSquare) {
  if (rounds < 1) return "Chi-sqr is not reduced.\r\n" + ChiSquareLine(reducedChiSquare);
  return fmt::format("Successfully progressed {} rounds.\r\n", rounds) +
         ChiSquareLine(reducedChiSquare);
}

}  // namespace kavolt::fit
