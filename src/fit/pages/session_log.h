// The running log of the fitting session: one block for each run, the oldest lines dropped once
// the log grows long.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::fit {

// The runs of the session page, by the buttons that start them.
enum class SessionRun : int {
  ChiSquare = 306,
  OneIteration = 303,
  Iterations = 345,
  Simplex = 304
};

inline constexpr std::string_view kSessionLogStart =
    "Press 'Esc' key to stop fitting iterations\r\n";

// A log this long loses its head before the next block: everything up to the first position past
// kTrimmedLength by which kTrimmedLines line feeds have been seen.
inline constexpr std::size_t kLogTrimLength = 3584;
inline constexpr std::size_t kTrimmedLength = 512;
inline constexpr int kTrimmedLines = 4;

// What a run came to, for its block.
struct RunOutcome {
  SessionRun run = SessionRun::ChiSquare;
  unsigned number = 0;  // the run counter, counted from 1
  std::string reducedChiSquare;
  int result = 0;  // the engine's code
  int rounds = 0;  // completed by this run
  int sessionRounds = 0;
  int simplexVertices = 0;
  // Why a run that came to no chi-square failed; its block says that alone.
  std::optional<std::string> failure;
};

// Drops the head of a long log and keeps its end; a long log of fewer than kTrimmedLines lines is
// dropped whole.
std::string TrimSessionLog(std::string log);

// The block of one run: its heading and what it achieved.
std::string RunBlock(const RunOutcome& outcome);

// The texts that the session page and the wizard's parameter dialog share: the captions of the
// batch buttons, a run's title and the lines that say what it came to.
std::string IterationsCaption(int count);
std::string SimplexIterationsCaption(int count);
std::string_view RunTitle(SessionRun run);
std::string ChiSquareLine(std::string_view reducedChiSquare);
// "Chi-sqr is not reduced." for a run of no round, else the rounds it progressed; then the
// reduced chi-square.
std::string ProgressLines(int rounds, std::string_view reducedChiSquare);

}  // namespace kavolt::fit
