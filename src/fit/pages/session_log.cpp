#include "fit/pages/session_log.h"

#include <fmt/format.h>

#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {
namespace {

constexpr std::size_t kLongDashes = 32;   // round the chi-square and simplex titles
constexpr std::size_t kShortDashes = 24;  // round Levenberg-Marquardt

// The start of the first line that begins after kTrimmedLength characters and kTrimmedLines line
// feeds; npos when the log has no such line.
std::size_t KeptStart(std::string_view log) {
  int feeds = 0;
  for (std::size_t k = 0; k < log.size(); ++k) {
    if (log[k] != '\n') continue;
    ++feeds;
    if (k >= kTrimmedLength && feeds >= kTrimmedLines) return k + 1;
  }
  return std::string_view::npos;
}

std::string_view Title(SessionRun run) {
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

std::string Heading(const RunOutcome& outcome) {
  const bool long_dashes =
      outcome.run == SessionRun::ChiSquare || outcome.run == SessionRun::Simplex;
  const std::string dashes(long_dashes ? kLongDashes : kShortDashes, '-');
  return fmt::format("({}){}{}{}\r\n", outcome.number, dashes, Title(outcome.run), dashes);
}

std::string Achievement(const RunOutcome& outcome) {
  if (outcome.failure.has_value()) return *outcome.failure + "\r\n";
  const std::string& chi = outcome.reducedChiSquare;
  if (outcome.run == SessionRun::ChiSquare) return fmt::format("Reduced Chi-sqr = {}\r\n", chi);
  std::string text;
  if (outcome.result == static_cast<int>(FitError::Stopped)) text += "Stopped as requested.\r\n";
  if (outcome.run == SessionRun::Simplex)
    text += fmt::format("Evaluated {} simplex vertices.\r\n", outcome.simplexVertices);
  if (outcome.rounds < 1)
    text += fmt::format("Chi-sqr is not reduced.\r\nReduced Chi-sqr = {}\r\n", chi);
  else
    text += fmt::format("Successfully progressed {} rounds.\r\nReduced Chi-sqr = {}\r\n",
                        outcome.rounds, chi);
  text += fmt::format("Total {} rounds in this session\r\n", outcome.sessionRounds);
  return text;
}

}  // namespace

std::string TrimSessionLog(std::string log) {
  if (log.size() < kLogTrimLength) return log;
  std::size_t start = KeptStart(log);
  // A log of fewer, longer lines loses its first lines that reach past kTrimmedLength. Where that
  // is all of it, or it has no line feed there, it keeps its last part.
  if (start == std::string::npos) {
    const std::size_t feed = log.find('\n', kTrimmedLength - 1);
    start = feed != std::string::npos ? feed + 1 : log.size();
  }
  if (start >= log.size()) start = log.size() - (kLogTrimLength - kTrimmedLength);
  log.erase(0, start);
  return log;
}

std::string RunBlock(const RunOutcome& outcome) { return Heading(outcome) + Achievement(outcome); }

}  // namespace kavolt::fit
