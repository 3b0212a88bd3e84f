// What opening a large file in the editor costs a whole process, beside a terminal editor that
// opens the same file and quits: each is timed as a process of its own, less the same process on a
// file of one line, and its peak resident memory, less the one-line run's, is set beside the
// file's size.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "comparison.h"
#include "support/sandbox.h"

namespace kavolt::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1'000'000;
constexpr char kLarge[] = "large.c";
constexpr char kSmall[] = "small.c";
constexpr char kProgramErrors[] = "program.err";
constexpr double kBytesPerMegabyte = 1e6;
constexpr double kMillisecondsPerSecond = 1e3;
constexpr long kBytesPerKilobyte = 1024;

// About 41 bytes a line of C text, as the editor's other rows have.
std::string SourceText(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 44);
  for (int i = 0; i < lines; ++i) {
    text += "\tint value" + std::to_string(i) + " = 0x1F + 12.5; // note\r\n";
  }
  return text;
}

struct Ended {
  double seconds = 0;
  double peakBytes = 0;  // the process's peak resident memory
  bool succeeded = false;
};

// Starts the program (a path, or a name looked up on PATH), waits for its end and answers what it
// took. Its input is empty and what it says goes to a file, so that no terminal is involved.
Ended RunToEnd(const std::string& program, std::vector<std::string> arguments) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/1);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int said = open(kProgramErrors, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    if (said >= 0) {
      dup2(said, STDOUT_FILENO);
      dup2(said, STDERR_FILENO);
    }
    execvp(argv.front(), argv.data());
    std::_Exit(127);
  }
  Ended ended;
  if (child < 0) return ended;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return ended;
  ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ended.peakBytes = static_cast<double>(usage.ru_maxrss) * kBytesPerKilobyte;
  ended.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ended;
}

// How a program opens a file and ends.
using Opener = std::function<Ended(const std::string& file)>;

Ended OpenInKavolt(const std::string& file) {
  test::WriteFile("open.kgs", "editor.open(" + file + ")\nexit\n");
  return RunToEnd(test::ProgramPath("kavolt").string(), {"--user-dir", "user", "open.kgs"});
}

Ended OpenInVim(const std::string& file) {
  return RunToEnd("vim", {"--clean", "-n", "--not-a-term", "-c", "qa!", file});
}

// The files, and the user folder of kavolt without its tips; a first run of each side before the
// rounds, as a person has run it before and its files are read from memory.
struct Files {
  explicit Files(const Opener& open) {
    test::WriteFile(kLarge, SourceText(kLines));
    test::WriteFile(kSmall, SourceText(1));
    test::WriteFile("user/kavolt.ini", "[Tips]\nStartUp=0\n");
    ready = open(kSmall).succeeded && open(kLarge).succeeded;
  }
  test::Sandbox sandbox;
  bool ready = false;
};

// What opening the large file costs beyond opening the one-line file, as `figure` takes it from
// the two runs, for each pass.
using Figure = std::function<double(const Ended& large, const Ended& small)>;

Measurement OpenCost(Opener open, Figure figure) {
  return [open, figure](benchmark::State& state) {
    const Files files(open);
    if (!files.ready) return state.SkipWithError("the program did not open the file and end");
    for (auto _ : state) {
      const Ended large = open(kLarge);
      const Ended small = open(kSmall);
      if (!large.succeeded || !small.succeeded)
        return state.SkipWithError("the program did not open the file and end");
      state.SetIterationTime(figure(large, small));
    }
  };
}

double ExtraTime(const Ended& large, const Ended& small) { return large.seconds - small.seconds; }

// The peak resident memory, a megabyte for each millisecond of the table.
double ExtraMemory(const Ended& large, const Ended& small) {
  return (large.peakBytes - small.peakBytes) / kBytesPerMegabyte / kMillisecondsPerSecond;
}

void FileSize(benchmark::State& state) {
  const test::Sandbox sandbox;
  test::WriteFile(kLarge, SourceText(kLines));
  const auto bytes = static_cast<double>(fs::file_size(kLarge));
  for (auto _ : state) state.SetIterationTime(bytes / kBytesPerMegabyte / kMillisecondsPerSecond);
}

const Comparison kOpenTime("editor: open 1,000,000 lines (41 MB), whole process less one line",
                           OpenCost(OpenInKavolt, ExtraTime), "vim --clean -n, the same",
                           OpenCost(OpenInVim, ExtraTime), 1.0, Held::ManualTime);

const Comparison kOpenMemory("editor: peak memory of that open, MB (in the ms column)",
                             OpenCost(OpenInKavolt, ExtraMemory), "the file's size, MB", FileSize,
                             1.25, Held::ManualTime);

}  // namespace
}  // namespace kavolt::bench
